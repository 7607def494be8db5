#include <gtest/gtest.h>

#include <vector>

#include "extractors/finger/TestImages.h"
#include "finger/orientation/BlockOrientations.h"
#include "finger/orientation/Gradients.h"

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

// The field as the tensor step defines it: each block's 64-bit sum of the
// gradient terms of its interior pixels, the 3 x 3 neighbourhood's sum
// rounded over 9 blocks.
BlockField ReferenceBlocksOf(const TestImage& image, NUInt blockSize, nfe::OrientationSettings settings) {
  const nfe::BlockGrid grid = nfe::BlockGridOf(image.Width(), image.Height(), blockSize);
  std::vector<nfe::Tensor> sums(NULong{grid.columns} * grid.rows);
  for (NUInt y = 1; y + 1 < image.Height() && y < grid.rows * blockSize; ++y) {
    for (NUInt x = 1; x + 1 < image.Width() && x < grid.columns * blockSize; ++x) {
      const nfe::Gradient g = nfe::GradientAt(image.Image().Row(y - 1), image.Image().Row(y), image.Image().Row(y + 1), x);
      sums[NULong{y / blockSize} * grid.columns + x / blockSize] +=
          nfe::Tensor{NLong{g.gx} * g.gx, NLong{g.gy} * g.gy, NLong{g.gx} * g.gy};
    }
  }
  BlockField field{TestImage(grid.columns, grid.rows), TestImage(grid.columns, grid.rows)};
  const NLong divisor = 9 * NLong{blockSize} * blockSize;
  for (NUInt r = 0; r < grid.rows; ++r) {
    for (NUInt c = 0; c < grid.columns; ++c) {
      nfe::Tensor sum{};
      for (NUInt j = r == 0 ? 0 : r - 1; j <= r + 1 && j < grid.rows; ++j) {
        for (NUInt i = c == 0 ? 0 : c - 1; i <= c + 1 && i < grid.columns; ++i) sum += sums[NULong{j} * grid.columns + i];
      }
      const auto mean = [&](NLong total) { return (total + divisor / 2) / divisor; };
      const nfe::LocalOrientation local =
          nfe::OrientationOf({mean(sum.xx), mean(sum.yy), mean(sum.xy)}, settings, nfe::NfeFingerLookups());
      field.orientations.At(c, r) = local.orientation;
      field.coherences.At(c, r) = local.coherence;
    }
  }
  return field;
}

// Random images with every other column at an extreme (0 0 255 255 ...),
// so that every fourth column's gradients are the largest, with blocks of
// the pipelines' sizes, an odd size, and one block taller than the rows a
// 32-bit column sum of the largest terms holds.
TEST(BlockOrientations, FieldEqualsTheTensorOfItsBlockSums) {
  struct Case {
    NUInt width, height, blockSize;
  };
  for (const Case c : {Case{100, 77, 16}, Case{61, 90, 8}, Case{47, 52, 5}, Case{922, 921, 920}}) {
    TestImage image = RandomImage(c.width, c.height, 22);
    for (NUInt y = 0; y < c.height; ++y) {
      for (NUInt x = 0; x < c.width; x += 2) image.At(x, y) = static_cast<NByte>((x / 4) % 2 * 255);
    }
    const BlockField field = BlocksOf(image, c.blockSize, {70, false});
    const BlockField expected = ReferenceBlocksOf(image, c.blockSize, {70, false});
    EXPECT_EQ(field.orientations.Pixels(), expected.orientations.Pixels()) << "blocks of " << c.blockSize;
    EXPECT_EQ(field.coherences.Pixels(), expected.coherences.Pixels()) << "blocks of " << c.blockSize;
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
