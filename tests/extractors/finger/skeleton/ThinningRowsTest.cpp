// The SSE2 thinning row against its scalar twin, bit for bit, in both
// sub-passes: on random binary rows of several ridge shares (so that every
// neighbourhood pattern occurs) and widths past several vector groups.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/skeleton/ThinningRows.h"

namespace fingertest {
namespace {

TEST(ThinningRows, Sse2RowsEqualScalarRows) {
  std::mt19937 random(103);
  for (NULong width = 1; width < 80; ++width) {
    for (const NUInt ridgeShare : {10u, 50u, 90u}) {
      std::vector<std::vector<NByte>> rows(3, std::vector<NByte>(width));
      for (auto& row : rows) {
        for (NByte& pixel : row) pixel = random() % 100 < ridgeShare ? nfe::kRidgePixel : nfe::kBackgroundPixel;
      }
      for (const int subPass : {0, 1}) {
        std::vector<NByte> scalar = rows[1], sse2 = rows[1];
        const bool scalarDeleted = nfe::ThinRowScalar({rows[0].data(), rows[1].data(), rows[2].data(), scalar.data()},
                                                      width, subPass);
        const bool sse2Deleted =
            nfe::ThinRowSse2({rows[0].data(), rows[1].data(), rows[2].data(), sse2.data()}, width, subPass);
        ASSERT_EQ(scalar, sse2) << "width " << width << ", sub-pass " << subPass;
        ASSERT_EQ(scalarDeleted, sse2Deleted) << "width " << width << ", sub-pass " << subPass;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
