// The page gallery run into a fresh folder: every picture it must show is
// there in both languages, decodes as PNG, has something drawn on the
// desktop, and index.html names it; nothing else is in the folder that the
// index leaves out. Spot colours show the help mark and the Start button
// where the pages offer them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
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
    "help_over_message_183", "help_over_message_183_end",
    "not_recognised", "not_recognised_registered", "not_recognised_light",
    "not_recognised_sharpness", "not_recognised_keep_still", "not_recognised_sensitivity",
    "xpwrap_open",
};

using Rgb = std::array<std::uint8_t, 3>;

// The bare desktop the screen is composed on.
constexpr Rgb kDesktop = {static_cast<std::uint8_t>(platform::ui::kDesktopColour >> 16),
                          static_cast<std::uint8_t>(platform::ui::kDesktopColour >> 8),
                          static_cast<std::uint8_t>(platform::ui::kDesktopColour)};

struct ColourCount {
  long long matching = -1;  // -1: the file does not decode as PNG
  long long total = -1;
};

// How many pixels of the PNG have the colour, of how many.
ColourCount CountColour(const std::filesystem::path& file, const Rgb& colour) {
  HNImage loaded = nullptr;
  if (PngLoadImageFromFileA(file.c_str(), &loaded) != N_OK) return {};
  HNImage rgb = nullptr;
  const NResult converted = NImageCreateFromImage(NPF_RGB24, 0, loaded, &rgb);
  NObjectFree(loaded);
  if (converted != N_OK) return {};
  NUInt width = 0;
  NUInt height = 0;
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(rgb, &width);
  NImageGetHeight(rgb, &height);
  NImageGetStride(rgb, &stride);
  NImageGetPixels(rgb, &pixels);
  ColourCount count{0, static_cast<long long>(width) * height};
  for (NUInt y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(pixels) + std::size_t{y} * stride;
    for (NUInt x = 0; x < width; ++x, row += 3) {
      count.matching += row[0] == colour[0] && row[1] == colour[1] && row[2] == colour[2];
    }
  }
  NObjectFree(rgb);
  return count;
}

// The gallery runs once, into a folder every test of the suite reads.
class UiGalleryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = std::make_unique<testsupport::TempDirectory>();
    testsupport::ChildProcess gallery(GLIMRA_UI_GALLERY, {"--out", out_->Folder().string()});
    exitCode_ = gallery.Wait();
  }
  static void TearDownTestSuite() { out_.reset(); }

  static inline std::unique_ptr<testsupport::TempDirectory> out_;
  static inline int exitCode_ = -1;
};

TEST_F(UiGalleryTest, EveryPageInBothLanguagesIsDrawnAndNamedInTheIndex) {
  ASSERT_EQ(exitCode_, 0);
  const testsupport::TempDirectory& out = *out_;

  std::ostringstream read;
  read << std::ifstream(out.Folder() / "index.html").rdbuf();
  const std::string index = read.str();
  for (const char* language : {"en", "de"}) {
    for (const char* picture : kPictures) {
      const std::string file = std::string(picture) + "_" + language + ".png";
      SCOPED_TRACE(file);
      EXPECT_NE(index.find("src=\"" + file + "\""), std::string::npos);
      const ColourCount desktop = CountColour(out.Folder() / file, kDesktop);
      ASSERT_GE(desktop.matching, 0);
      EXPECT_GE(desktop.total - desktop.matching, static_cast<long long>(kDrawnAtLeast));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(out.Folder())) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_NE(index.find("src=\"" + entry.path().filename().string() + "\""), std::string::npos)
        << entry.path().filename();
  }
}

// Colours that tell whether a page shows what its state asks for: the yellow
// of the help button's question mark where the page has a help key, and the
// enabled Start button's green on the enrolment page once the face is usable.
TEST_F(UiGalleryTest, HelpMarksAndTheStartButtonShowWhereThePageOffersThem) {
  constexpr Rgb kHelpMark = {0xFF, 0xD2, 0x00};
  constexpr Rgb kStartEnabled = {0x3C, 0x6E, 0x3C};
  const struct {
    const char* picture;
    Rgb colour;
    bool shown;
  } kCases[] = {
      {"message_183", kHelpMark, true},
      {"message_181", kHelpMark, false},
      {"manager_select_account", kHelpMark, true},
      {"manager_liveness_seven", kHelpMark, true},
      {"capture_identification_no_frame", kHelpMark, true},
      {"capture_enrolment_green", kStartEnabled, true},
      {"capture_enrolment_red", kStartEnabled, false},
  };
  ASSERT_EQ(exitCode_, 0);
  const testsupport::TempDirectory& out = *out_;
  for (const char* language : {"en", "de"}) {
    for (const auto& c : kCases) {
      const std::string file = std::string(c.picture) + "_" + language + ".png";
      SCOPED_TRACE(file);
      const ColourCount count = CountColour(out.Folder() / file, c.colour);
      ASSERT_GE(count.matching, 0);
      EXPECT_EQ(count.matching > 0, c.shown);
    }
  }
}

}  // namespace
