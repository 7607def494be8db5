// The page gallery run into a fresh folder with the shared face photos:
// every picture it must show is there in both languages, decodes as PNG, has
// something drawn on the desktop, and index.html names it; nothing else is
// in the folder that the index leaves out. Spot colours show the help mark,
// the Start button and the face's frame where the pages offer them, and the
// pages that show a face show a photograph of one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "NImage.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "Png.h"
#include "support/ChildProcess.h"
#include "support/DesktopColour.h"
#include "support/SharedData.h"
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
    "logon_select_account", "logon_select_account_no_picture", "logon_new_password", "welcome",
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

// Calls `visit` with every pixel of the PNG; false when it does not decode.
bool ForEachPixel(const std::filesystem::path& file, const std::function<void(const Rgb&)>& visit) {
  HNImage loaded = nullptr;
  if (PngLoadImageFromFileA(file.c_str(), &loaded) != N_OK) return false;
  HNImage rgb = nullptr;
  const NResult converted = NImageCreateFromImage(NPF_RGB24, 0, loaded, &rgb);
  NObjectFree(loaded);
  if (converted != N_OK) return false;
  NUInt width = 0;
  NUInt height = 0;
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(rgb, &width);
  NImageGetHeight(rgb, &height);
  NImageGetStride(rgb, &stride);
  NImageGetPixels(rgb, &pixels);
  for (NUInt y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(pixels) + std::size_t{y} * stride;
    for (NUInt x = 0; x < width; ++x, row += 3) visit({row[0], row[1], row[2]});
  }
  NObjectFree(rgb);
  return true;
}

struct ColourCount {
  long long matching = -1;  // -1: the file does not decode as PNG
  long long total = -1;
};

// How many pixels of the PNG have the colour, of how many.
ColourCount CountColour(const std::filesystem::path& file, const Rgb& colour) {
  ColourCount count{0, 0};
  const bool decoded = ForEachPixel(file, [&](const Rgb& pixel) {
    ++count.total;
    count.matching += pixel == colour;
  });
  return decoded ? count : ColourCount{};
}

// The different colours of a PNG, and how many of them are greys; -1 when
// it does not decode.
struct Palette {
  long long colours = -1;
  long long greys = -1;
};

Palette PaletteOf(const std::filesystem::path& file) {
  std::set<Rgb> colours;
  const bool decoded = ForEachPixel(file, [&](const Rgb& pixel) { colours.insert(pixel); });
  if (!decoded) return {};
  Palette palette{static_cast<long long>(colours.size()), 0};
  for (const Rgb& colour : colours) palette.greys += colour[0] == colour[1] && colour[1] == colour[2];
  return palette;
}

// The gallery runs once, into a folder every test of the suite reads, with
// the shared face photos where the pages show faces (canned pictures when
// they are missing).
class UiGalleryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = std::make_unique<testsupport::TempDirectory>();
    // A --faces folder that is not there is refused: it is given only when
    // the shared data has it.
    const std::filesystem::path faces = testsupport::SharedDataPath("faces");
    std::vector<std::string> arguments{"--out", out_->Folder().string()};
    if (std::filesystem::is_directory(faces)) arguments.insert(arguments.end(), {"--faces", faces.string()});
    testsupport::ChildProcess gallery(GLIMRA_UI_GALLERY, arguments);
    facesLine_ = gallery.ReadLine();
    exitCode_ = gallery.Wait();
  }
  static void TearDownTestSuite() { out_.reset(); }

  static inline std::unique_ptr<testsupport::TempDirectory> out_;
  static inline std::string facesLine_;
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
// of the help button's question mark where the page has a help key, the
// enabled Start button's green on the enrolment page once the face is
// usable, and the green or red of the frame around the face.
TEST_F(UiGalleryTest, HelpMarksTheStartButtonAndTheFaceFrameShowAsThePageOffersThem) {
  constexpr Rgb kHelpMark = {0xFF, 0xD2, 0x00};
  constexpr Rgb kStartEnabled = {0x3C, 0x6E, 0x3C};
  constexpr Rgb kFaceGood = {0x00, 0xFF, 0x00};
  constexpr Rgb kFacePoor = {0xFF, 0x00, 0x00};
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
      {"capture_identification_green", kFaceGood, true},
      {"capture_identification_green", kFacePoor, false},
      {"capture_enrolment_red_liveness", kFacePoor, true},
      {"capture_enrolment_red_liveness", kFaceGood, false},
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

// With the shared photos, a page that shows a face shows a photograph: the
// camera's frames the astronaut in colour (a page alone has a thousand
// colours or so, a colour photograph brings tens of thousands), the
// service's pictures the ORL people in grey (a page alone has fewer than 150
// grey levels, a grey photograph its 200 and more). The account without a
// picture shows none.
TEST_F(UiGalleryTest, PagesThatShowAFaceShowAPhotographOfOne) {
  SKIP_WITHOUT_SHARED_DATA("faces/astronaut.png");
  SKIP_WITHOUT_SHARED_DATA("faces/orl");
  ASSERT_EQ(exitCode_, 0);
  EXPECT_EQ(facesLine_.rfind("faces: the photos of ", 0), 0u) << facesLine_;
  constexpr long long kPhotoColours = 10000;
  constexpr long long kPhotoGreys = 200;
  const struct {
    const char* picture;
    bool colourPhoto;
    bool greyPhoto;
  } kCases[] = {
      {"capture_identification_green", true, false},
      {"capture_enrolment_red_liveness", true, false},
      {"manager_faces", false, true},
      {"manager_confirm_kind0", false, true},
      {"manager_confirm_kind2", false, true},
      {"logon_select_account", false, true},
      {"logon_select_account_no_picture", false, false},
  };
  for (const char* language : {"en", "de"}) {
    for (const auto& c : kCases) {
      const std::string file = std::string(c.picture) + "_" + language + ".png";
      SCOPED_TRACE(file);
      const Palette palette = PaletteOf(out_->Folder() / file);
      ASSERT_GE(palette.colours, 0);
      EXPECT_EQ(palette.colours >= kPhotoColours, c.colourPhoto) << palette.colours;
      EXPECT_EQ(palette.greys >= kPhotoGreys, c.greyPhoto) << palette.greys;
    }
  }
}

}  // namespace
