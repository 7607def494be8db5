#include <gtest/gtest.h>

#include <vector>

#include "extractors/finger/TestImages.h"
#include "finger/orientation/BlockOrientations.h"

namespace fingertest {
namespace {

constexpr nfe::OrientationSettings kSettings{1, false};

struct BlockField {
  TestImage orientations;
  TestImage coherences;
};

BlockField BlocksOf(const TestImage& image, NUInt blockSize,
                    nfe::OrientationSettings settings = kSettings) {
  const nfe::BlockGrid grid = nfe::BlockGridOf(image.Width(), image.Height(), blockSize);
  BlockField field{TestImage(grid.columns, grid.rows, 0xEE),
                   TestImage(grid.columns, grid.rows, 0xEE)};
  EXPECT_EQ(nfe::NfeBlockOrientations(image.Image(), blockSize, settings,
                                      field.orientations.Image(), field.coherences.Image()),
            N_OK);
  return field;
}

TEST(BlockOrientations, StripesGiveTheirRidgeOrientationAwayFromTheEdges) {
  struct Case {
    double dx, dy;  // the direction the intensity changes along
    NByte orientation;
  };
  const Case cases[] = {{0, 1, 0}, {1, 0, 64}, {1, 1, 96}, {1, -1, 32}};
  for (const Case& c : cases) {
    const BlockField field = BlocksOf(Stripes(96, 96, c.dx, c.dy, 8.0), 16);
    for (NUInt r = 1; r + 1 < 6; ++r) {
      for (NUInt k = 1; k + 1 < 6; ++k) {
        EXPECT_EQ(field.orientations.At(k, r), c.orientation) << c.dx << "," << c.dy;
        EXPECT_GT(field.coherences.At(k, r), 200) << c.dx << "," << c.dy;
      }
    }
  }
}

TEST(BlockOrientations, UniformImageHasNoCoherence) {
  for (const NUInt blockSize : {16u, 8u}) {
    const BlockField field = BlocksOf(TestImage(64, 48, 120), blockSize);
    EXPECT_EQ(field.coherences.Pixels(), std::vector<NByte>(field.coherences.Pixels().size(), 0));
  }
}

TEST(BlockOrientations, PartialBlocksAreDropped) {
  // Width 40 with 16-pixel blocks: two block columns; the gradients of the
  // last column read x = 32 at most, so nothing from x = 33 on matters.
  const TestImage image = RandomImage(40, 48, 21);
  TestImage changed(image);
  for (NUInt y = 0; y < 48; ++y) {
    for (NUInt x = 33; x < 40; ++x) changed.At(x, y) = static_cast<NByte>(255 - image.At(x, y));
  }
  const BlockField field = BlocksOf(image, 16);
  EXPECT_EQ(field.orientations.Width(), 2u);
  EXPECT_EQ(field.orientations.Height(), 3u);
  const BlockField fieldOfChanged = BlocksOf(changed, 16);
  EXPECT_EQ(field.orientations.Pixels(), fieldOfChanged.orientations.Pixels());
  EXPECT_EQ(field.coherences.Pixels(), fieldOfChanged.coherences.Pixels());

  TestImage wrongGrid(3, 3);
  EXPECT_EQ(
      nfe::NfeBlockOrientations(image.Image(), 16, kSettings, wrongGrid.Image(), wrongGrid.Image()),
      N_E_ARGUMENT);
}

// Columns 0, 0, 255, 255 repeated: every gradient is +-1530 across, so the
// tensor of a 3 x 3 block neighbourhood (2304 pixels of 1530^2) is beyond 32
// bits. It is still exactly vertical and fully coherent.
TEST(BlockOrientations, SaturatedGradientsDoNotOverflowTheBlockSums) {
  const TestImage image =
      MakeImage(96, 96, [](NInt x, NInt) { return (x / 2) % 2 == 0 ? 0 : 255; });
  const BlockField field = BlocksOf(image, 16);
  for (NUInt r = 1; r + 1 < 6; ++r) {
    for (NUInt k = 1; k + 1 < 6; ++k) {
      EXPECT_EQ(field.orientations.At(k, r), 64);
      EXPECT_EQ(field.coherences.At(k, r), 255);
    }
  }
}

TEST(MarkBadBlocks, FiveCoherentNeighboursKeepABlockAndFourDoNot) {
  struct Case {
    int coherentBlocks;
    bool bad;
  };
  for (const Case c : {Case{5, false}, Case{4, true}, Case{9, false}, Case{0, true}}) {
    TestImage orientations(3, 3, 40);
    TestImage coherences(3, 3, 100);
    for (int i = 0; i < c.coherentBlocks; ++i) coherences.At(i % 3, i / 3) = 101;
    ASSERT_EQ(nfe::NfeMarkBadBlocks(orientations.Image(), coherences.Image(), 100), N_OK);
    EXPECT_EQ(orientations.At(1, 1), c.bad ? 40 | 0x80 : 40) << c.coherentBlocks;
  }
}

}  // namespace
}  // namespace fingertest
