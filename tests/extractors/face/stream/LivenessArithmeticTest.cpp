// The arithmetic of the liveness check on crafted inputs: similarity of
// small templates, the matrix test, the score and the choice of frames.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "face/stream/DistanceMatrixCheck.h"
#include "face/stream/FrameChoice.h"
#include "face/stream/LivenessScore.h"
#include "face/stream/SimilarityMatrix.h"

namespace nle {
namespace {

// A count x count matrix with value(k, l) off the diagonal (k < l), mirrored.
template <typename Value>
SimilarityMatrix MatrixOf(NInt count, Value value) {
  SimilarityMatrix matrix;
  const auto n = static_cast<std::size_t>(count);
  matrix.count = count;
  matrix.values.assign(n * n, 0.0);
  matrix.rowSums.assign(n, 0.0);
  double pairSum = 0.0;
  for (NInt k = 0; k < count; ++k) {
    for (NInt l = k + 1; l < count; ++l) {
      const double s = value(k, l);
      matrix.values[k * n + l] = matrix.values[l * n + k] = s;
      matrix.rowSums[k] += s;
      matrix.rowSums[l] += s;
      pairSum += s;
    }
  }
  matrix.mean = count > 1 ? pairSum / (count * (count - 1) / 2.0) : 0.0;
  return matrix;
}

SimilarityMatrix Uniform(NInt count, double s) {
  return MatrixOf(count, [s](NInt, NInt) { return s; });
}

TEST(SimilarityMatrixTest, SharesOfEqualBitsOfEveryPair) {
  const std::vector<NByte> a = {0x00, 0x00, 0x00, 0x00};
  const std::vector<NByte> b = {0xFF, 0xFF, 0x00, 0x00};  // 16 of 32 bits differ from a
  const std::vector<NByte> c = {0xFF, 0xFF, 0xFF, 0x0F};  // 28 differ from a, 12 from b
  const NByte* subrecords[] = {a.data(), b.data(), c.data()};
  const SimilarityMatrix matrix = MeasureSimilarity(subrecords, 3, 4);
  const std::vector<double> expected = {0.0,   0.5,   0.125,  //
                                        0.5,   0.0,   0.625,  //
                                        0.125, 0.625, 0.0};
  EXPECT_EQ(matrix.values, expected);
  EXPECT_EQ(matrix.rowSums, (std::vector<double>{0.625, 1.125, 0.75}));
  EXPECT_DOUBLE_EQ(matrix.mean, 1.25 / 3);
  EXPECT_EQ(MeasureSimilarity(subrecords, 1, 4).mean, 0.0);
}

TEST(DistanceMatrixCheck, PassesWhenTwoOfItsThreeTestsHold) {
  // Uniform off-diagonal value v: the smallest holds from 0.5, the ten
  // smallest from 0.506, the windows (weights summing to 4.29) from 0.619.
  // Consecutive frames at 0.9 make the window test hold; one pair at 0.49
  // makes the smallest fail while the ten smallest still hold.
  const auto consecutiveHigh = [](double others, double lowest) {
    return MatrixOf(11, [=](NInt k, NInt l) {
      if (l == k + 1) return 0.9;
      return k == 0 && l == 5 ? lowest : others;
    });
  };
  struct Case {
    const char* name;
    SimilarityMatrix matrix;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"none hold", Uniform(11, 0.45), false},
      {"only the smallest", Uniform(11, 0.503), false},
      {"smallest and ten smallest", Uniform(11, 0.51), true},
      {"all three", Uniform(11, 0.62), true},
      {"only the windows", consecutiveHigh(0.3, 0.3), false},
      {"ten smallest and windows", consecutiveHigh(0.6, 0.49), true},
      {"zeros are not the smallest",
       MatrixOf(11, [](NInt k, NInt l) { return k == 0 && l == 1 ? 0.0 : 0.51; }), true},
      {"all zero", Uniform(11, 0.0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(NleDistanceMatrixTest(c.matrix), c.passes) << c.name;
}

TEST(LivenessScoreTest, ScoresTemplateChangeAndStillness) {
  struct Case {
    const char* name;
    SimilarityMatrix matrix;
    NInt motion;
    double score;
  };
  const std::vector<Case> cases = {
      // ((T + 10 M) / 2 - 250) / 2 with T = (1 - mean) 1000.
      {"change alone", Uniform(5, 0.3), 0, 50.0},
      {"change and stillness", Uniform(5, 0.3), 10, 75.0},
      {"alike frames", Uniform(5, 0.9), 0, 0.0},
      {"moving background", Uniform(5, 0.3), -30, 0.0},
      {"single frame", Uniform(1, 0.0), 0, 0.0},
      {"ten frames skip the matrix test", Uniform(10, 0.3), 0, 50.0},
      {"eleven frames failing the matrix test", Uniform(11, 0.3), 0, 0.0},
      {"eleven frames passing the matrix test", Uniform(11, 0.51), 30, 72.5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(NleLivenessScore(c.matrix, c.motion), c.score, 1e-9) << c.name;
}

TEST(LivenessScoreTest, NeverNegative) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::uniform_int_distribution<NInt> motion(-225, 30);
  for (NInt count = 1; count < 14; ++count) {
    const SimilarityMatrix matrix = MatrixOf(count, [&](NInt, NInt) { return share(rng); });
    EXPECT_GE(NleLivenessScore(matrix, motion(rng)), 0.0);
  }
}

TEST(FrameChoiceTest, PicksTheFramesMostLikeThoseLeft) {
  // Frame 3 is an outlier; 1 is most like the rest; then 0 and 2 tie on what
  // is left, and later 2 and 3: the lower index wins.
  const double s[4][4] = {
      {0, 0.75, 0.5, 0.125}, {0.75, 0, 0.75, 0.25}, {0.5, 0.75, 0, 0.125}, {0.125, 0.25, 0.125, 0}};
  const SimilarityMatrix matrix = MatrixOf(4, [&](NInt k, NInt l) { return s[k][l]; });
  struct Case {
    NInt wanted;
    std::vector<NInt> frames;
  };
  const std::vector<Case> cases = {{1, {1}}, {2, {0, 1}}, {3, {0, 1, 2}}, {16, {0, 1, 2, 3}}};
  for (const Case& c : cases)
    EXPECT_EQ(ChooseTypicalFrames(matrix, c.wanted), c.frames) << c.wanted;
}

TEST(FrameChoiceTest, EachPickLowersTheOthersByItsSimilarity) {
  // Row sums 1, 0.875, 0.875, 1: frame 0 first (the lower of a tie with 3);
  // then 3 drops to 0.5 while 1 keeps 0.875, so 1 comes second.
  const double s[4][4] = {
      {0, 0, 0.5, 0.5}, {0, 0, 0.375, 0.5}, {0.5, 0.375, 0, 0}, {0.5, 0.5, 0, 0}};
  const SimilarityMatrix matrix = MatrixOf(4, [&](NInt k, NInt l) { return s[k][l]; });
  EXPECT_EQ(ChooseTypicalFrames(matrix, 2), (std::vector<NInt>{0, 1}));
}

}  // namespace
}  // namespace nle
