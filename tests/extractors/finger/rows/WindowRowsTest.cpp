// The SSE2 window kernels against their scalar twins, bit for bit, on rows
// of every width up to past three vectors and a print's width, radii from
// none to wider than the row, and row counts from one to a tall window;
// the means also on windows of 255s and on the largest windows the
// reciprocal serves.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/rows/WindowRows.h"

namespace fingertest {
namespace {

constexpr NULong kWidths[] = {0, 1, 2, 3, 4, 5, 15, 16, 17, 31, 33, 47, 48, 49, 64, 100, 804};
constexpr NULong kRadii[] = {0, 1, 2, 3, 7, 12, 16, 40, 128};

std::vector<NByte> RandomBytes(std::mt19937& random, NULong count) {
  std::vector<NByte> bytes(count);
  for (NByte& byte : bytes) byte = static_cast<NByte>(random());
  return bytes;
}

// Column sums of rowCount rows of bytes, every byte value when full.
std::vector<NUInt> ColumnSums(std::mt19937& random, NULong width, NULong rowCount, bool full) {
  std::vector<NUInt> sums(width, 0);
  for (NULong row = 0; row < rowCount; ++row) {
    for (NUInt& sum : sums) sum += full ? 255 : static_cast<NByte>(random());
  }
  return sums;
}

TEST(WindowRows, ExchangedRowsEqualScalarOnes) {
  std::mt19937 random(91);
  for (const NULong width : kWidths) {
    std::vector<NUInt> start(width);
    for (NUInt& sum : start) sum = static_cast<NUInt>(random());
    start.push_back(0);  // a width of 0 still has a pointer to pass
    // The spare byte lies before each row, so that a kernel reading past a
    // row's end leaves its buffer.
    const std::vector<NByte> entering = RandomBytes(random, width + 1);
    const std::vector<NByte> leaving = RandomBytes(random, width + 1);
    const NByte* enteringRow = entering.data() + 1;
    const NByte* leavingRow = leaving.data() + 1;
    using Rows = std::pair<const NByte*, const NByte*>;
    for (const auto& [in, out] : {Rows{enteringRow, leavingRow}, Rows{enteringRow, nullptr},
                                  Rows{nullptr, leavingRow}}) {
      std::vector<NUInt> scalar = start, sse2 = start;
      nfe::ExchangeRowsScalar(in, out, scalar.data(), width);
      nfe::ExchangeRowsSse2(in, out, sse2.data(), width);
      ASSERT_EQ(scalar, sse2) << "width " << width;
    }
  }
}

TEST(WindowRows, ExchangedCountsAboveThresholdsEqualScalarOnes) {
  std::mt19937 random(94);
  for (const NULong width : kWidths) {
    std::vector<NUInt> start(width + 1);
    for (NUInt& count : start) count = static_cast<NUInt>(random());
    const std::vector<NByte> entering = RandomBytes(random, width + 1);
    const std::vector<NByte> leaving = RandomBytes(random, width + 1);
    const NByte* enteringRow = entering.data() + 1;
    const NByte* leavingRow = leaving.data() + 1;
    using Rows = std::pair<const NByte*, const NByte*>;
    for (const auto& [in, out] : {Rows{enteringRow, leavingRow}, Rows{enteringRow, nullptr},
                                  Rows{nullptr, leavingRow}}) {
      // The thresholds at both ends and either side of the sign bit.
      const NByte thresholds[] = {0, 1, 100, 127, 128, 254, 255};
      for (const NByte threshold : thresholds) {
        std::vector<NUInt> scalar = start, sse2 = start;
        nfe::ExchangeCountsAboveScalar(in, out, threshold, scalar.data(), width);
        nfe::ExchangeCountsAboveSse2(in, out, threshold, sse2.data(), width);
        ASSERT_EQ(scalar, sse2) << "width " << width << ", threshold " << NInt{threshold};
      }
    }
  }
}

TEST(WindowRows, PrefixSumsAndWindowSumsEqualScalarOnes) {
  std::mt19937 random(92);
  for (const NULong width : kWidths) {
    // Large columns, so that the prefix sums wrap round 2^32.
    std::vector<NUInt> columns(width + 1);
    for (NUInt& column : columns) column = static_cast<NUInt>(random());
    std::vector<NUInt> scalar(width + 1, 1), sse2(width + 1, 2);
    nfe::PrefixSumsScalar(columns.data(), width, scalar.data());
    nfe::PrefixSumsSse2(columns.data(), width, sse2.data());
    ASSERT_EQ(scalar, sse2) << "width " << width;
    for (const NULong radius : kRadii) {
      std::vector<NUInt> scalarWindows(width + 1, 3), sse2Windows(width + 1, 4);
      nfe::SumsAlongRowScalar(scalar.data(), width, radius, scalarWindows.data());
      nfe::SumsAlongRowSse2(scalar.data(), width, radius, sse2Windows.data());
      scalarWindows.back() = sse2Windows.back();  // past the row: not written
      ASSERT_EQ(scalarWindows, sse2Windows) << "width " << width << ", radius " << radius;
    }
  }
}

TEST(WindowRows, MeansEqualScalarOnes) {
  std::mt19937 random(93);
  for (const NULong width : kWidths) {
    for (const NULong radius : kRadii) {
      for (const NULong rowCount : {NULong{1}, NULong{3}, 2 * radius + 1, NULong{257}}) {
        for (const bool full : {false, true}) {
          const std::vector<NUInt> columns = ColumnSums(random, width, rowCount, full);
          std::vector<NUInt> prefix(width + 1);
          nfe::PrefixSumsScalar(columns.data(), width, prefix.data());
          std::vector<NByte> scalar(width + 1, 1), sse2(width + 1, 1);
          nfe::MeansAlongRowScalar(prefix.data(), width, radius, rowCount, scalar.data());
          nfe::MeansAlongRowSse2(prefix.data(), width, radius, rowCount, sse2.data());
          ASSERT_EQ(scalar, sse2) << "width " << width << ", radius " << radius << ", rows " << rowCount;
        }
      }
    }
  }
}

// Windows of radius 1 over the most rows whose sums the reciprocal divides
// (255 times the area below 2^31), and over one row more, where the kernel
// divides as its twin does; the column sums are row counts times random
// bytes, less 0 or 1, so that window sums fall on and just below multiples
// of the area.
TEST(WindowRows, MeansOfTheLargestWindowsEqualScalarOnes) {
  std::mt19937 random(94);
  constexpr NULong kWidth = 67;
  constexpr NULong kMostRows = ((NULong{1} << 31) - 1) / (255 * 3);
  for (const NULong rowCount : {kMostRows, kMostRows + 1}) {
    std::vector<NUInt> columns(kWidth);
    for (NUInt& column : columns) {
      const auto byte = static_cast<NByte>(random());
      column = static_cast<NUInt>(rowCount * byte - (byte > 0 ? random() & 1 : 0));
    }
    std::vector<NUInt> prefix(kWidth + 1);
    nfe::PrefixSumsScalar(columns.data(), kWidth, prefix.data());
    std::vector<NByte> scalar(kWidth), sse2(kWidth);
    nfe::MeansAlongRowScalar(prefix.data(), kWidth, 1, rowCount, scalar.data());
    nfe::MeansAlongRowSse2(prefix.data(), kWidth, 1, rowCount, sse2.data());
    ASSERT_EQ(scalar, sse2) << "rows " << rowCount;
  }
}

}  // namespace
}  // namespace fingertest
