// The SSE2 thinning row against its scalar twin in both sub-passes: the
// same pixels deleted, on random binary rows of several ridge shares (so
// that every neighbourhood pattern occurs) and widths past several vector
// groups.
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
        const nfe::ThinningRows thinning{rows[0].data(), rows[1].data(), rows[2].data()};
        std::vector<NUInt> scalar(width), sse2(width);
        scalar.resize(nfe::ThinRowScalar(thinning, width, subPass, scalar.data()));
        sse2.resize(nfe::ThinRowSse2(thinning, width, subPass, sse2.data()));
        ASSERT_EQ(scalar, sse2) << "width " << width << ", sub-pass " << subPass;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
