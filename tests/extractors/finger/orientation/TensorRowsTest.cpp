// The SSE2 kernels of the pixel orientation field against their scalar
// twins, bit for bit: the gradient terms of rows entering and leaving, and
// the window means of 64-bit window sums, on random values and
// on the largest the stage allows, for row widths past several vector
// groups and radii from none to the tallest window of 32-bit column sums.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/orientation/TensorRows.h"

namespace fingertest {
namespace {

constexpr NULong kWidths[] = {3, 4, 9, 10, 11, 17, 18, 33, 100, 804};
constexpr NInt kLargestTerm = 1530 * 1530;

std::vector<NByte> RandomRow(std::mt19937& random, NULong width) {
  std::vector<NByte> row(width);
  // Extreme bytes half the time, so that gradients reach their largest.
  for (NByte& byte : row) byte = static_cast<NByte>(random() % 2 == 0 ? (random() & 1) * 255 : random());
  return row;
}

TEST(TensorRows, ExchangedGradientTermsEqualScalarOnes) {
  std::mt19937 random(96);
  for (const NULong width : kWidths) {
    std::vector<std::vector<NByte>> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(RandomRow(random, width));
    const nfe::GradientRows in{rows[0].data(), rows[1].data(), rows[2].data()};
    const nfe::GradientRows out{rows[3].data(), rows[4].data(), rows[5].data()};
    std::vector<NInt> start(3 * width);
    for (NInt& sum : start) sum = static_cast<NInt>(random());
    using Rows = std::pair<const nfe::GradientRows*, const nfe::GradientRows*>;
    for (const auto& [entering, leaving] : {Rows{&in, &out}, Rows{&in, nullptr}, Rows{nullptr, &out}}) {
      std::vector<NInt> scalar = start, sse2 = start;
      const auto columns = [&](std::vector<NInt>& sums) {
        return nfe::TensorColumns{sums.data(), sums.data() + width, sums.data() + 2 * width};
      };
      nfe::ExchangeGradientRowsScalar(entering, leaving, width, columns(scalar));
      nfe::ExchangeGradientRowsSse2(entering, leaving, width, columns(sse2));
      ASSERT_EQ(scalar, sse2) << "width " << width;
    }
  }
}

// Column sums of `rows` terms each, random or all at one extreme.
std::vector<NInt> ColumnSums(std::mt19937& random, NULong width, NULong rows, int kind) {
  std::vector<NInt> columns(width);
  const NLong most = static_cast<NLong>(rows) * kLargestTerm;
  for (NInt& column : columns) {
    const NLong value = kind == 0 ? static_cast<NLong>(random() % (2 * most + 1)) - most : kind == 1 ? most : -most;
    column = static_cast<NInt>(value);
  }
  return columns;
}

TEST(TensorRows, MeansOf64BitWindowsEqualScalarOnes) {
  std::mt19937 random(98);
  for (const NULong width : kWidths) {
    for (const NULong radius : {15, 16, 32, 100, 458}) {
      for (const int kind : {0, 1, 2}) {
        const std::vector<NInt> columns = ColumnSums(random, width, 2 * radius + 1, kind);
        std::vector<NLong> scalarPrefix(width + 1), sse2Prefix(width + 1);
        std::vector<NInt> scalar(width), sse2(width);
        nfe::WideTensorMeansScalar(columns.data(), width, radius, scalarPrefix.data(), scalar.data());
        nfe::WideTensorMeansSse2(columns.data(), width, radius, sse2Prefix.data(), sse2.data());
        ASSERT_EQ(scalarPrefix, sse2Prefix) << "width " << width << ", radius " << radius;
        ASSERT_EQ(scalar, sse2) << "width " << width << ", radius " << radius;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
