// The row kernel that takes orientations straight from tensor column sums,
// scalar twin and SSE2, against the means it stands for: each window's sum
// over the columns inside the row, rounded half up and truncated over the
// full area, turned into orientation and coherence by the means' kernel.
// Row widths on both sides of whole groups of eight, radii from none to
// the widest window of 32-bit sums, and columns random, at either extreme,
// or small enough for the angle table to be read unscaled.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/orientation/OrientationRows.h"
#include "finger/orientation/WindowOrientationRows.h"

namespace fingertest {
namespace {

constexpr NLong kLargestWindowTerm = 1530 * 1530;

enum class Columns { kRandom, kLargest, kSmallest, kSmall };

// One term's column sums of 2 radius + 1 rows with their zero paddings;
// squares are never negative.
std::vector<NInt> PaddedColumns(std::mt19937& random, NULong width, NULong radius, Columns kind, bool squares) {
  const NLong most = static_cast<NLong>(2 * radius + 1) * kLargestWindowTerm;
  const NLong least = squares ? 0 : -most;
  std::vector<NInt> padded(nfe::LeadingColumnPadding(radius) + width + nfe::TrailingColumnPadding(radius));
  for (NULong x = 0; x < width; ++x) {
    const NLong draw = least + static_cast<NLong>(random() % static_cast<NULong>(most - least + 1));
    const NLong value = kind == Columns::kRandom     ? draw >> (random() % 24)
                        : kind == Columns::kLargest  ? most
                        : kind == Columns::kSmallest ? least
                                                     : least / most * 40 + static_cast<NLong>(random() % 120);
    padded[nfe::LeadingColumnPadding(radius) + x] = static_cast<NInt>(value);
  }
  return padded;
}

// The rounded means of the windows along the row, cut at its ends.
std::vector<NInt> WindowMeans(const NInt* columns, NULong width, NULong radius) {
  const auto area = static_cast<NLong>((2 * radius + 1) * (2 * radius + 1));
  std::vector<NInt> means(width);
  for (NULong x = 0; x < width; ++x) {
    NLong sum = 0;
    for (NULong c = x > radius ? x - radius : 0; c <= x + radius && c < width; ++c) sum += columns[c];
    means[x] = static_cast<NInt>((sum + area / 2) / area);
  }
  return means;
}

TEST(WindowOrientationRows, KernelsEqualTheOrientationsOfWindowMeans) {
  std::mt19937 random(95);
  for (const NULong width : {1, 2, 7, 8, 9, 15, 16, 17, 33, 100, 804}) {
    for (const NULong radius : {0, 1, 6, 12, 14}) {
      for (const Columns kind : {Columns::kRandom, Columns::kLargest, Columns::kSmallest, Columns::kSmall}) {
        std::vector<NInt> xx = PaddedColumns(random, width, radius, kind, true);
        std::vector<NInt> yy = PaddedColumns(random, width, radius, kind, true);
        std::vector<NInt> xy = PaddedColumns(random, width, radius, kind, false);
        const NULong at = nfe::LeadingColumnPadding(radius);
        const nfe::TensorColumns columns{xx.data() + at, yy.data() + at, xy.data() + at};
        const std::vector<NInt> meansXx = WindowMeans(columns.xx, width, radius);
        const std::vector<NInt> meansYy = WindowMeans(columns.yy, width, radius);
        const std::vector<NInt> meansXy = WindowMeans(columns.xy, width, radius);
        for (const nfe::OrientationSettings settings : {nfe::OrientationSettings{0, false}, {70, false}, {70, true}}) {
          for (const bool withCoherence : {true, false}) {
            std::vector<NByte> expected(2 * width), scalar(2 * width), sse2(2 * width);
            const auto coherences = [&](std::vector<NByte>& out) { return withCoherence ? out.data() + width : nullptr; };
            nfe::OrientRowScalar({meansXx.data(), meansYy.data(), meansXy.data()}, width, settings, expected.data(),
                                 coherences(expected));
            nfe::OrientWindowRowScalar(columns, width, radius, settings, scalar.data(), coherences(scalar));
            nfe::OrientWindowRowSse2(columns, width, radius, settings, sse2.data(), coherences(sse2));
            ASSERT_EQ(expected, scalar) << "scalar, width " << width << ", radius " << radius;
            ASSERT_EQ(expected, sse2) << "SSE2, width " << width << ", radius " << radius;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
