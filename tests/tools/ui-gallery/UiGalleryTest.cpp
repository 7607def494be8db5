// The page gallery run into a fresh folder: every picture it must show is
// there in both languages, decodes as PNG, has something drawn on the
// desktop, and index.html names it; nothing else is in the folder that the
// index leaves out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "NImage.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "Png.h"
#include "support/ChildProcess.h"
#include "support/DesktopColour.h"
#include "support/TempDirectory.h"

namespace {

// The bare desktop the screen is composed on, as red, green and blue.
constexpr std::uint8_t kDesktop[3] = {
    static_cast<std::uint8_t>(platform::ui::kDesktopColour >> 16),
    static_cast<std::uint8_t>(platform::ui::kDesktopColour >> 8),
    static_cast<std::uint8_t>(platform::ui::kDesktopColour)};
// Fewer pixels than this away from the desktop is a picture of nothing: the
// smallest page, the tile at rest, covers tens of thousands.
constexpr std::size_t kDrawnAtLeast = 5000;

const char* const kPictures[] = {
    "tile_rest_logon", "tile_hover_logon", "tile_rest_unlock", "tile_hover_unlock",
    "tile_background",
    "capture_identification_no_frame", "capture_identification_green",
    "capture_identification_red", "capture_identification_green_liveness",
    "capture_identification_red_liveness",
    "capture_enrolment_no_frame", "capture_enrolment_green", "capture_enrolment_red",
    "capture_enrolment_green_liveness", "capture_enrolment_red_liveness",
    "manager_select_operation", "manager_logon_kind0", "manager_logon_kind1",
    "manager_select_account", "manager_confirm_kind0", "manager_confirm_kind2",
    "manager_liveness_four", "manager_liveness_seven", "manager_faces",
    "logon_select_account", "logon_new_password", "welcome",
    "message_181", "message_182", "message_183", "message_221", "error_218",
    "help_over_message_183",
    "not_recognised", "not_recognised_registered", "not_recognised_light",
    "not_recognised_sharpness", "not_recognised_keep_still", "not_recognised_sensitivity",
    "xpwrap_open",
};

// How many pixels of the PNG differ from the bare desktop; -1 when it does
// not decode.
long long DrawnPixels(const std::filesystem::path& file) {
  HNImage loaded = nullptr;
  if (PngLoadImageFromFileA(file.c_str(), &loaded) != N_OK) return -1;
  HNImage rgb = nullptr;
  const NResult converted = NImageCreateFromImage(NPF_RGB24, 0, loaded, &rgb);
  NObjectFree(loaded);
  if (converted != N_OK) return -1;
  NUInt width = 0;
  NUInt height = 0;
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(rgb, &width);
  NImageGetHeight(rgb, &height);
  NImageGetStride(rgb, &stride);
  NImageGetPixels(rgb, &pixels);
  long long drawn = 0;
  for (NUInt y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(pixels) + std::size_t{y} * stride;
    for (NUInt x = 0; x < width; ++x, row += 3) {
      drawn += row[0] != kDesktop[0] || row[1] != kDesktop[1] || row[2] != kDesktop[2];
    }
  }
  NObjectFree(rgb);
  return drawn;
}

TEST(UiGalleryTest, EveryPageInBothLanguagesIsDrawnAndNamedInTheIndex) {
  const testsupport::TempDirectory out;
  testsupport::ChildProcess gallery(GLIMRA_UI_GALLERY, {"--out", out.Folder().string()});
  ASSERT_EQ(gallery.Wait(), 0);

  std::ostringstream read;
  read << std::ifstream(out.Folder() / "index.html").rdbuf();
  const std::string index = read.str();
  for (const char* language : {"en", "de"}) {
    for (const char* picture : kPictures) {
      const std::string file = std::string(picture) + "_" + language + ".png";
      SCOPED_TRACE(file);
      EXPECT_NE(index.find("src=\"" + file + "\""), std::string::npos);
      EXPECT_GE(DrawnPixels(out.Folder() / file), static_cast<long long>(kDrawnAtLeast));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(out.Folder())) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_NE(index.find("src=\"" + entry.path().filename().string() + "\""), std::string::npos)
        << entry.path().filename();
  }
}

}  // namespace
