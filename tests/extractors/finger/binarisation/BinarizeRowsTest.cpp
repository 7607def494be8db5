// The SSE2 threshold and density kernels against their scalar twins, bit
// for bit: thresholds on random rows with density limits inside and
// outside the byte range, edge flags of random, two-level and near-level
// rows on interior and border rows and on the half-pixel grid, and
// densities of random window counts on both grids and of counts beyond the
// single-precision range.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/binarisation/BinarizeRows.h"
#include "finger/binarisation/DensityRows.h"

namespace fingertest {
namespace {

std::vector<NByte> RandomBytes(std::mt19937& random, NULong count) {
  std::vector<NByte> bytes(count);
  for (NByte& byte : bytes) byte = static_cast<NByte>(random());
  return bytes;
}

// How a test row's bytes are drawn: any byte, ridge or background (0 or
// 255), or one of the two bytes at the all-ridge or all-background end, so
// that 3 x 3 sums and half-pixel samples fall on both sides of each edge
// limit (8 and 9, 2286 and 2287).
enum class Bytes { kAny, kTwoLevels, kNearRidge, kNearBackground };

constexpr Bytes kEveryKind[] = {Bytes::kAny, Bytes::kTwoLevels, Bytes::kNearRidge, Bytes::kNearBackground};

std::vector<std::vector<NByte>> RandomRows(std::mt19937& random, NULong width, int count, Bytes kind) {
  std::vector<std::vector<NByte>> rows;
  for (int i = 0; i < count; ++i) {
    std::vector<NByte> row = RandomBytes(random, width);
    for (NByte& byte : row) {
      if (kind == Bytes::kTwoLevels) byte = byte < 160 ? 0 : 255;
      if (kind == Bytes::kNearRidge) byte = byte & 1;
      if (kind == Bytes::kNearBackground) byte = 254 | (byte & 1);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(BinarizeRows, ThresholdsEqualScalarOnes) {
  std::mt19937 random(100);
  for (NULong width = 0; width < 70; ++width) {
    const std::vector<NByte> values = RandomBytes(random, width + 1), densities = RandomBytes(random, width + 1);
    const std::vector<NByte> first = RandomBytes(random, width + 1), second = RandomBytes(random, width + 1),
                             third = RandomBytes(random, width + 1);
    const NByte* const means[3] = {first.data(), second.data(), third.data()};
    std::vector<NByte> scalar(width + 1), sse2(width + 1);
    nfe::ThresholdRowScalar(values.data(), first.data(), scalar.data(), width);
    nfe::ThresholdRowSse2(values.data(), first.data(), sse2.data(), width);
    ASSERT_EQ(scalar, sse2) << "one window, width " << width;
    nfe::ThresholdByPairRowScalar(values.data(), first.data(), second.data(), scalar.data(), width);
    nfe::ThresholdByPairRowSse2(values.data(), first.data(), second.data(), sse2.data(), width);
    ASSERT_EQ(scalar, sse2) << "two windows, width " << width;
    for (const auto& [high, low] : {std::pair{160, 90}, std::pair{0, -5}, std::pair{300, 256}, std::pair{255, 1}}) {
      nfe::ThresholdByDensityRowScalar(values.data(), densities.data(), means, high, low, scalar.data(), width);
      nfe::ThresholdByDensityRowSse2(values.data(), densities.data(), means, high, low, sse2.data(), width);
      ASSERT_EQ(scalar, sse2) << "density limits " << high << ", " << low << ", width " << width;
    }
  }
}

TEST(BinarizeRows, EdgeFlagsEqualScalarOnes) {
  std::mt19937 random(101);
  for (NULong width = 1; width < 70; ++width) {
    for (const Bytes kind : kEveryKind) {
      const std::vector<std::vector<NByte>> rows = RandomRows(random, width, 3, kind);
      const std::vector<NByte> orientations = RandomBytes(random, width);
      for (const bool border : {false, true}) {
        const nfe::EdgeFlagRows flagRows{rows[0].data(), rows[1].data(), rows[2].data(), orientations.data(), border};
        std::vector<NByte> scalarCounted(width), scalarEdges(width), sse2Counted(width), sse2Edges(width);
        nfe::EdgeFlagsRowScalar(flagRows, width, scalarCounted.data(), scalarEdges.data());
        nfe::EdgeFlagsRowSse2(flagRows, width, sse2Counted.data(), sse2Edges.data());
        ASSERT_EQ(scalarCounted, sse2Counted) << "width " << width;
        ASSERT_EQ(scalarEdges, sse2Edges) << "width " << width;
      }
    }
  }
}

TEST(BinarizeRows, HalfPixelFlagsEqualScalarOnes) {
  std::mt19937 random(103);
  for (NULong width = 1; width < 70; ++width) {
    for (const Bytes kind : kEveryKind) {
      const std::vector<std::vector<NByte>> rows = RandomRows(random, width, 2, kind);
      const std::vector<NByte> orientations = RandomBytes(random, width);
      const nfe::HalfPixelRows flagRows{rows[0].data(), rows[1].data(), orientations.data()};
      // The points at either end are not the kernels' to write.
      std::vector<NByte> scalarCounted(2 * width, 7), scalarEdges(2 * width, 7);
      std::vector<NByte> sse2Counted(2 * width, 7), sse2Edges(2 * width, 7);
      nfe::HalfPixelFlagsRowScalar(flagRows, width, scalarCounted.data(), scalarEdges.data());
      nfe::HalfPixelFlagsRowSse2(flagRows, width, sse2Counted.data(), sse2Edges.data());
      ASSERT_EQ(scalarCounted, sse2Counted) << "width " << width;
      ASSERT_EQ(scalarEdges, sse2Edges) << "width " << width;
    }
  }
}

TEST(BinarizeRows, DensitiesEqualScalarOnes) {
  std::mt19937 random(102);
  for (NULong width = 0; width < 70; ++width) {
    for (const NULong scale : {1, 2}) {
      for (const NULong mostCounted : {NULong{1089}, NULong{65793}, NULong{65794}, NULong{1} << 31}) {
        std::vector<NUInt> counted(scale * width + 8), edges(scale * width + 8);
        for (std::size_t i = 0; i < counted.size(); ++i) {
          counted[i] = random() % 8 == 0 ? 0 : static_cast<NUInt>(random() % (mostCounted + 1));
          edges[i] = counted[i] == 0 ? 0 : static_cast<NUInt>(random() % (NULong{counted[i]} + 1));
        }
        const std::vector<NByte> orientations = RandomBytes(random, width + 1);
        const nfe::DensityCounts counts{counted.data(), edges.data(), scale, mostCounted};
        std::vector<NByte> scalar(width + 1), sse2(width + 1);
        nfe::DensityRowScalar(counts, orientations.data(), scalar.data(), width);
        nfe::DensityRowSse2(counts, orientations.data(), sse2.data(), width);
        ASSERT_EQ(scalar, sse2) << "width " << width << ", scale " << scale << ", counts to " << mostCounted;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
