#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "finger/edges/EdgeTreatment.h"

namespace fingertest {
namespace {

// A bright frame in columns 0 .. 2 (the largest drop is from column 2 into
// the print, so 2 is every row's edge); the print's first column holds 100,
// 120 and 140 down the rows and its last column is dark, so that no right
// frame is found. mirrored puts the frame on the right instead.
TestImage FramedPrint(bool mirrored) {
  return MakeImage(8, 3, [&](NInt x, NInt y) {
    const NInt column = mirrored ? 7 - x : x;
    if (column < 3) return 250;
    if (column == 3) return 100 + 20 * y;
    return 60;
  });
}

NByte Pixel(const TestImage& image, NUInt column, NUInt y, bool mirrored) {
  return image.At(mirrored ? 7 - column : column, y);
}

TEST(ScannerEdges, PercentPicksAmongThePixelsInsideTheEdges) {
  struct Case {
    NInt percent;
    NByte edgeOfRow[3];
  };
  // Edge window 1: rows 0 and 2 see two rows, row 1 sees three.
  const Case cases[] = {{0, {120, 140, 140}}, {100, {100, 100, 120}}, {50, {100, 120, 120}}};
  for (const bool mirrored : {false, true}) {
    for (const Case& c : cases) {
      TestImage image = FramedPrint(mirrored);
      ASSERT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, 1, c.percent, 0}), N_OK);
      for (NUInt y = 0; y < 3; ++y) {
        EXPECT_EQ(Pixel(image, 2, y, mirrored), c.edgeOfRow[y]) << c.percent << " row " << y;
        // Smoothing window 0: the frame repeats the row's own edge pixel.
        EXPECT_EQ(Pixel(image, 1, y, mirrored), c.edgeOfRow[y]);
        EXPECT_EQ(Pixel(image, 0, y, mirrored), c.edgeOfRow[y]);
        EXPECT_EQ(Pixel(image, 3, y, mirrored), 100 + 20 * y) << "the print stays";
      }
    }
  }
}

TEST(ScannerEdges, ExtrapolationAveragesTheRowsAround) {
  TestImage image = FramedPrint(false);
  ASSERT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, 0, 0, 1}), N_OK);
  // Edge window 0 leaves each edge pixel at its own inside pixel.
  EXPECT_EQ(image.At(1, 0), (100 + 120) / 2);
  EXPECT_EQ(image.At(1, 1), (100 + 120 + 140) / 3);
  EXPECT_EQ(image.At(1, 2), (120 + 140) / 2);
  EXPECT_EQ(image.At(0, 1), (image.At(1, 0) + image.At(1, 1) + image.At(1, 2)) / 3);
}

TEST(ScannerEdges, DarkFirstRowEndsTheEdgeLists) {
  TestImage image = FramedPrint(false);
  image.At(0, 0) = 10;
  const TestImage before(image);
  ASSERT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, 1, 50, 1}), N_OK);
  EXPECT_EQ(image.Pixels(), before.Pixels());
}

TEST(ScannerEdges, RefusesBadSettings) {
  TestImage image = FramedPrint(false);
  EXPECT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, 1, 101, 1}), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, -1, 50, 1}), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(nfe::NfeTreatScannerEdges(image.Image(), {200, 1, 50, -1}), N_E_ARGUMENT_OUT_OF_RANGE);
}

}  // namespace
}  // namespace fingertest
