// resgen's smoothed drawing steps as pixels: a disc, a triangle and a line
// cover what they enclose, leave what lies beyond them, blend the pixels
// their edges cross into what was there, and come out the same whichever
// way round they are written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logonui/resources/DibPixels.h"
#include "resgen/BitmapPainter.h"
#include "resgen/SourceReaders.h"

namespace logonuitest {
namespace {

constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;

// The DIB of the one bitmap a line of bitmaps.txt describes.
std::vector<std::uint8_t> Paint(const std::string& line) {
  resgen::Diagnostics diagnostics;
  resgen::ResourceSource tree;
  resgen::ReadBitmaps({"bitmaps.txt", {line}}, tree, diagnostics);
  EXPECT_TRUE(diagnostics.Errors().empty()) << line;
  if (tree.bitmaps.size() != 1) return {};
  return resgen::PaintDib(tree.bitmaps.begin()->second);
}

// A grey strictly between black and white: an edge pixel black covers in part.
bool IsBlendedGrey(Rgb rgb) {
  const Rgb red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  return red == green && green == blue && red > 0 && red < 0xFF;
}

TEST(BitmapStepsTest, ADiscFillsTheCircleOfItsSquareAndBlendsItsRim) {
  // A disc 9 across from (1, 1): centre (5.5, 5.5), radius 4.5.
  const std::vector<std::uint8_t> bytes = Paint("1 11x11 fill #FFFFFF; disc 1 1 9 #000000");
  const Dib dib(bytes);
  ASSERT_TRUE(dib.Valid());
  EXPECT_EQ(dib.At(5, 5), kBlack);
  EXPECT_EQ(dib.At(5, 1), kBlack);  // the top of the circle
  EXPECT_EQ(dib.At(1, 1), kWhite);  // the corner of its square, beyond the circle
  EXPECT_EQ(dib.At(0, 5), kWhite);
  EXPECT_TRUE(IsBlendedGrey(dib.At(2, 2))) << std::hex << dib.At(2, 2);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 11; ++x) {
      EXPECT_EQ(dib.At(x, y), dib.At(10 - x, y)) << x << ", " << y;
      EXPECT_EQ(dib.At(x, y), dib.At(y, x)) << x << ", " << y;
    }
  }

  // A rim pixel mixes the disc's colour with what lies under it, channel by
  // channel.
  const std::vector<std::uint8_t> red = Paint("1 11x11 fill #0000FF; disc 1 1 9 #FF0000");
  const Rgb rim = Dib(red).At(2, 2);
  EXPECT_EQ((rim >> 8) & 0xFF, 0u);
  EXPECT_GT(rim >> 16, 0u);
  EXPECT_GT(rim & 0xFF, 0u);
  EXPECT_NEAR(static_cast<double>((rim >> 16) + (rim & 0xFF)), 255.0, 1.0);
}

TEST(BitmapStepsTest, ATriangleIsTheSameWhicheverWayItsCornersRun) {
  // Corners at the centres of pixels (1, 1), (9, 1) and (5, 9): a triangle
  // pointing down.
  const std::vector<std::uint8_t> bytes = Paint("1 11x11 fill #FFFFFF; triangle 1 1 9 1 5 9 #000000");
  const Dib dib(bytes);
  ASSERT_TRUE(dib.Valid());
  EXPECT_EQ(dib.At(5, 3), kBlack);
  EXPECT_EQ(dib.At(5, 7), kBlack);
  EXPECT_EQ(dib.At(1, 8), kWhite);
  EXPECT_EQ(dib.At(5, 10), kWhite);  // below the lowest corner
  EXPECT_TRUE(IsBlendedGrey(dib.At(3, 5))) << std::hex << dib.At(3, 5);
  for (const char* other : {"1 11x11 fill #FFFFFF; triangle 5 9 9 1 1 1 #000000",
                            "1 11x11 fill #FFFFFF; triangle 9 1 1 1 5 9 #000000"}) {
    EXPECT_EQ(Paint(other), bytes) << other;
  }
}

TEST(BitmapStepsTest, ALineIsAStrokeOfItsWidthWithRoundEnds) {
  // From the centre of (3, 3) to that of (8, 3), 3 wide: rows 2 to 4 from
  // x = 3.5 to 8.5, and half discs of radius 1.5 beyond the ends.
  const std::vector<std::uint8_t> bytes = Paint("1 12x7 fill #FFFFFF; line 3 3 8 3 3 #000000");
  const Dib dib(bytes);
  ASSERT_TRUE(dib.Valid());
  for (int x = 3; x <= 8; ++x) {
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(dib.At(x, y), kBlack) << x << ", " << y;
    EXPECT_EQ(dib.At(x, 1), kWhite) << x;
    EXPECT_EQ(dib.At(x, 5), kWhite) << x;
  }
  EXPECT_EQ(dib.At(9, 3), kBlack);   // the round end on the line
  EXPECT_EQ(dib.At(10, 3), kWhite);  // beyond it
  EXPECT_TRUE(IsBlendedGrey(dib.At(9, 2))) << std::hex << dib.At(9, 2);  // its curve
  EXPECT_EQ(Paint("1 12x7 fill #FFFFFF; line 8 3 3 3 3 #000000"), bytes);
}

}  // namespace
}  // namespace logonuitest
