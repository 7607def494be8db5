// The SSE2 majority row against its scalar twin, bit for bit, on random
// rows of any bytes, of two levels and of bytes around the limit, for
// widths past several vector groups.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/binarisation/MajorityRows.h"

namespace fingertest {
namespace {

TEST(MajorityRows, Sse2RowsEqualScalarRows) {
  std::mt19937 random(105);
  for (NULong width = 1; width < 70; ++width) {
    // Any bytes, two levels, and 127 or 128, whose sums (1143 .. 1152) lie
    // on both sides of the majority's limit.
    for (const int kind : {0, 1, 2}) {
      std::vector<std::vector<NByte>> rows(3, std::vector<NByte>(width));
      for (auto& row : rows) {
        for (NByte& pixel : row) {
          pixel = static_cast<NByte>(random());
          if (kind == 1) pixel = pixel < 128 ? 0 : 255;
          if (kind == 2) pixel = static_cast<NByte>(127 + (pixel & 1));
        }
      }
      std::vector<NByte> scalar(width, 7), sse2(width, 7);
      nfe::MajorityRowScalar(rows[0].data(), rows[1].data(), rows[2].data(), scalar.data(), width);
      nfe::MajorityRowSse2(rows[0].data(), rows[1].data(), rows[2].data(), sse2.data(), width);
      ASSERT_EQ(scalar, sse2) << "width " << width;
    }
  }
}

}  // namespace
}  // namespace fingertest
