// The bitmaps as the drawing code receives them: packed 24-bit DIBs of the
// sizes the windows and controls need. The quality bars' frames are checked
// pixel by pixel; the other images by their state colours, the colours the
// drawing code treats as transparent and the marks they carry.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "logonui/resources/DibPixels.h"
#include "logonui/resources/RegisteredResources.h"
#include "platform/WinGdi.h"
#include "platform/WinUser.h"

namespace logonuitest {
namespace {

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kFrame = 0x2C2C58;  // RGB 44, 44, 88

class BitmapResourcesTest : public testing::Test {
 protected:
  Dib Bitmap(WORD number) { return Dib(resources_.Bitmap(number)); }
  RegisteredResources resources_{Language::kEnglish};
};

// White, a frame in columns 4 and 12 from row 0 to 116 and along rows 0 and
// 116 between them, and full-width tick rows at the band borders.
TEST_F(BitmapResourcesTest, QualityBarFramesArePixelExact) {
  const struct {
    WORD number;
    std::set<int> ticks;
  } kFrames[] = {{165, {29, 58}}, {166, {}}, {167, {58}}};
  for (const auto& frame : kFrames) {
    const Dib dib = Bitmap(frame.number);
    ASSERT_TRUE(dib.Valid()) << frame.number;
    ASSERT_EQ(dib.Width(), 17);
    ASSERT_EQ(dib.Height(), 117);
    int mismatches = 0;
    for (int y = 0; y < 117; ++y) {
      for (int x = 0; x < 17; ++x) {
        const bool column = (x == 4 || x == 12);
        const bool edgeRow = (y == 0 || y == 116) && x >= 4 && x <= 12;
        const bool tick = frame.ticks.contains(y);
        const Rgb expected = column || edgeRow || tick ? kFrame : kWhite;
        if (dib.At(x, y) != expected && ++mismatches <= 5) {
          ADD_FAILURE() << "bitmap " << frame.number << " at (" << x << ", " << y << ")";
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << frame.number;
  }
}

TEST_F(BitmapResourcesTest, EveryBitmapHasTheSizeOfWhatShowsIt) {
  const struct {
    std::vector<WORD> numbers;
    int width, height;
  } kSizes[] = {
      {{133}, 533, 325},                  // wizard pages, 355 x 200 DLU
      {{160}, 434, 403},                  // capture pages, 289 x 248 DLU
      {{184, 190}, 195, 195},             // the tile, 130 x 120 DLU
      {{125, 126, 127, 157, 139, 140, 141, 155, 142, 143, 144, 156, 203}, 92, 42},
      {{213, 216}, 23, 24},               // help button, 15 x 15 DLU
      {{168, 169, 170, 171}, 135, 42},    // face list buttons, 90 x 26 DLU
      {{205, 206, 207, 208}, 173, 41},    // tile buttons, 115 x 25 DLU
      {{147, 148, 149, 150, 151, 152, 153, 154}, 16, 16},
      {{230, 231, 232, 233, 234, 235}, 60, 26},  // level buttons, 40 x 16 DLU
      {{239, 240}, 21, 21},               // wrap drop-down, msgina's field high
      {{178, 179, 180}, 59, 59},          // message pictures, 39 x 36 DLU
      {{247}, 3, 226},                    // help page separator, 2 x 139 DLU
  };
  for (const auto& size : kSizes) {
    for (const WORD number : size.numbers) {
      const Dib dib = Bitmap(number);
      ASSERT_TRUE(dib.Valid()) << "bitmap " << number;
      EXPECT_EQ(dib.Width(), size.width) << "bitmap " << number;
      EXPECT_EQ(dib.Height(), size.height) << "bitmap " << number;
      // And as the pages load it.
      const HBITMAP loaded = LoadBitmapW(resources_.Module(), MAKEINTRESOURCEW(number));
      ASSERT_NE(loaded, nullptr) << "bitmap " << number;
      BITMAP header{};
      EXPECT_EQ(GetObjectW(loaded, sizeof header, &header), static_cast<int>(sizeof header));
      EXPECT_EQ(header.bmWidth, size.width) << "bitmap " << number;
      EXPECT_EQ(header.bmHeight, size.height) << "bitmap " << number;
      DeleteObject(loaded);
    }
  }
}

// Within one image set every state has its own colour, and the margin has
// the colour the drawing code leaves out: black for command buttons, white
// (the style's imageKeyColor) for state buttons.
TEST_F(BitmapResourcesTest, StatesOfAnImageSetDifferInColour) {
  const struct {
    std::vector<WORD> states;
    Rgb transparent;
  } kSets[] = {
      {{126, 127, 125, 157}, kBlack}, {{213, 216}, kBlack},           {{140, 141, 139, 155}, kBlack},
      {{143, 144, 142, 156}, kBlack}, {{203, 127, 125, 157}, kBlack}, {{170, 171, 169, 168}, kBlack},
      {{207, 208, 206, 205}, kBlack}, {{147, 149, 148, 150}, kWhite}, {{151, 153, 152, 154}, kWhite},
      {{232, 233}, kWhite},           {{230, 231}, kWhite},           {{234, 235}, kWhite},
      {{239, 240}, kWhite},
  };
  for (const auto& set : kSets) {
    std::set<Rgb> colours;
    for (const WORD number : set.states) {
      const Dib dib = Bitmap(number);
      ASSERT_TRUE(dib.Valid()) << "bitmap " << number;
      // Near the top of the image's face, clear of frames and marks.
      colours.insert(dib.At(dib.Width() / 2, 3));
      EXPECT_EQ(dib.At(0, 0), set.transparent) << "bitmap " << number;
    }
    EXPECT_EQ(colours.size(), set.states.size()) << "set of bitmap " << set.states.front();
  }
}

// The marks that tell states apart beyond colour: a second, inner frame for
// pressed (nothing under the caption, which is drawn over the image), a dot
// for checked.
TEST_F(BitmapResourcesTest, PressedImagesCarryAnInnerFrameAndCheckedImagesADot) {
  const Dib pressed = Bitmap(125);
  const Dib normal = Bitmap(126);
  EXPECT_EQ(pressed.At(2, 21), kFrame);
  EXPECT_NE(normal.At(2, 21), kFrame);
  EXPECT_EQ(pressed.At(46, 21), pressed.At(3, 3));
  const Dib checked = Bitmap(147);
  const Dib unchecked = Bitmap(149);
  EXPECT_EQ(checked.At(8, 8), kFrame);
  EXPECT_NE(unchecked.At(8, 8), kFrame);
}

// Luminance in thousandths of full scale (Rec. 601 weights).
constexpr int Luminance(Rgb rgb) {
  return (299 * static_cast<int>(rgb >> 16) + 587 * static_cast<int>((rgb >> 8) & 0xFF) +
          114 * static_cast<int>(rgb & 0xFF)) / 255;
}

// A disabled button's caption is light grey (RGB 210, 210, 210) drawn over
// its disabled image; on a fill of nearly the same brightness it vanished.
TEST_F(BitmapResourcesTest, DisabledCaptionsStandOutFromTheirImages) {
  constexpr int kCaption = Luminance(0xD2D2D2);
  for (const WORD number : {157, 155, 156, 168, 205}) {
    const Dib dib = Bitmap(number);
    ASSERT_TRUE(dib.Valid()) << "bitmap " << number;
    EXPECT_GE(kCaption - Luminance(dib.At(dib.Width() / 2, dib.Height() / 2)), 200)
        << "bitmap " << number;
  }
}

// Picture controls draw their bitmap opaque: the message pictures' margin is
// the wizard skin's body, not a frame of another colour around the picture.
TEST_F(BitmapResourcesTest, MessagePicturesBlendIntoTheSkin) {
  const Rgb body = Bitmap(133).At(100, 100);
  for (const WORD number : {178, 179, 180}) {
    const Dib dib = Bitmap(number);
    ASSERT_TRUE(dib.Valid()) << "bitmap " << number;
    EXPECT_EQ(dib.At(0, 0), body) << "bitmap " << number;
    EXPECT_EQ(dib.At(58, 58), body) << "bitmap " << number;
  }
}

// The message pages' pictures are the signs people read without a word: a
// white cross on red, a dark exclamation mark on a yellow triangle, a white
// "i" on blue.
TEST_F(BitmapResourcesTest, MessagePicturesShowTheSignsPeopleKnow) {
  constexpr Rgb kRed = 0xC83232, kYellow = 0xE6B400, kBlue = 0x3264C8;
  struct Spot {
    int x, y;
    Rgb colour;
    const char* what;
  };
  const struct {
    WORD number;
    std::vector<Spot> spots;
  } kSigns[] = {
      {178, {{29, 29, kWhite, "where the cross's strokes meet"}, {21, 21, kWhite, "a stroke"},
             {29, 12, kRed, "between the upper strokes"}, {12, 29, kRed, "between the left strokes"}}},
      {179, {{29, 28, kFrame, "the mark's stroke"}, {29, 44, kFrame, "the mark's dot"},
             {20, 45, kYellow, "the triangle beside the dot"}, {29, 14, kYellow, "below the apex"},
             {6, 6, 0xDCE4F4, "outside the triangle"}}},
      {180, {{29, 15, kWhite, "the dot of the i"}, {29, 35, kWhite, "its stem"},
             {29, 22, kBlue, "between dot and stem"}, {12, 29, kBlue, "beside the stem"}}},
  };
  for (const auto& sign : kSigns) {
    const Dib dib = Bitmap(sign.number);
    ASSERT_TRUE(dib.Valid()) << "bitmap " << sign.number;
    for (const Spot& spot : sign.spots) {
      EXPECT_EQ(dib.At(spot.x, spot.y), spot.colour) << "bitmap " << sign.number << ": " << spot.what;
    }
  }
}

// The help button's images carry the yellow question mark the pages' texts
// point to; its dot stands apart from its hook.
TEST_F(BitmapResourcesTest, HelpButtonImagesCarryAYellowQuestionMark) {
  constexpr Rgb kYellow = 0xFFD200;
  for (const WORD number : {213, 216}) {
    const Dib dib = Bitmap(number);
    ASSERT_TRUE(dib.Valid()) << "bitmap " << number;
    EXPECT_EQ(dib.At(10, 18), kYellow) << "bitmap " << number;  // the dot
    EXPECT_EQ(dib.At(10, 14), kYellow) << "bitmap " << number;  // the stem
    EXPECT_EQ(dib.At(10, 4), kYellow) << "bitmap " << number;   // the hook's top
    EXPECT_NE(dib.At(10, 16), kYellow) << "bitmap " << number;  // the gap
  }
}

}  // namespace
}  // namespace logonuitest
