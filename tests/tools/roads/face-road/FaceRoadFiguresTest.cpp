#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "Verification.h"

namespace {

std::vector<double> Range(int count) {
  std::vector<double> values(count);
  std::iota(values.begin(), values.end(), 0.0);
  return values;
}

// A comparison is accepted when its score lies above the threshold; ties
// with the impostor at the allowed rank are rejected.
TEST(FaceRoadFigures, EqualErrorAndFalseRejectsAtFixedFalseAccepts) {
  const struct {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    double equalError;
    double atOnePercent;
    double atOnePerMille;
  } cases[] = {
      {"apart", {3, 4, 5}, {0, 1, 2}, 0, 0, 0},
      {"all tied", {1, 1}, {1, 1}, 0.5, 1, 1},
      // 1% of 100 impostors lets one lie above the threshold, 0.1% none; the
      // rates meet where 33 impostors pass beside the one low genuine score.
      {"hundred impostors", {98.5, 99.5, 50}, Range(100), (0.33 + 1.0 / 3) / 2, 1.0 / 3, 2.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const faceroad::Verification v = faceroad::Verify(c.genuine, c.impostor);
    EXPECT_NEAR(v.equalError, c.equalError, 1e-12);
    EXPECT_NEAR(v.falseRejectAtFalseAccept1, c.atOnePercent, 1e-12);
    EXPECT_NEAR(v.falseRejectAtFalseAccept01, c.atOnePerMille, 1e-12);
    ASSERT_FALSE(v.roc.empty());
    EXPECT_EQ(v.roc.front().falseAccept, 1);
    EXPECT_EQ(v.roc.back().falseAccept, 0);
  }
}

TEST(FaceRoadFigures, RefuseEmptyScoreLists) {
  EXPECT_THROW(faceroad::Verify({}, {1}), std::invalid_argument);
  EXPECT_THROW(faceroad::Verify({1}, {}), std::invalid_argument);
}

}  // namespace
