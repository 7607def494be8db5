// The scores: a subrecord's from its support, the record's from the
// subrecords compared, the band that settles a comparison early, and the
// plan of subrecord pairs and score factor by the records' kinds.
#include <gtest/gtest.h>

#include <climits>

#include "finger/parameters/Derivation.h"
#include "finger/score/ComparisonPlan.h"
#include "finger/score/RecordScore.h"
#include "finger/score/SubRecordScore.h"

namespace {

using namespace nmatch::finger;

// Checks score arithmetic against numbers worked out by hand, and the choice of subrecord pairs
// against tables of expected plans. The tests share no state: those that need parameters start
// from a fresh copy of the defaults and override fields on it. Inside a loop an override stays in
// place for the next case, so a switch that varies has to be assigned again on each pass. Expected
// values are literals rather than recomputed, so a change of rounding or of a default shows up as
// a failure.
EngineParameters Defaults() { return DefaultParameters(false).params; }

// Settings that leave the root of the support visible: the results below come out as 53, 10 and
// 185 with no further scaling. The 10 is the multiplier of the square root in the EER gain cases,
// where 500 becomes 5000.
ScoreSettings Raw() { return {false, 10, false, 1220, 1000, 1000}; }

TEST(SubRecordScore, FromTheSupportAndTheMinutiaCounts) {
  const ScoreSettings normalised = MakeScoreSettings(Defaults(), 1050);
  ScoreSettings eerGain = Raw();
  eerGain.useEerGain = true;
  const struct {
    const char* name;
    // In order: the support, the value whose square root feeds the EER gain, the probe and gallery
    // minutia counts, then the probe and gallery qualities, 255 being unknown.
    SubRecordMeasures measures;
    ScoreSettings settings;
    NInt score;
  } cases[] = {
      // S = 0: m = 0.5.
      {"no support", {0, 0, 30, 40, 255, 255}, Raw(), 0},
      {"no support, normalised", {0, 0, 30, 40, 255, 255}, normalised, 0},
      {"no gallery minutiae", {0, 0, 30, 0, 255, 255}, eerGain, 0},
      // A = 9000 x 100 / 30^2 = 1000, B = 9000 x 100 / 40^2 = 562:
      // (1000 x 562)^0.3 + 0.5 = 53.58.
      {"raw", {9000, 0, 30, 40, 255, 255}, Raw(), 53},
      // Qualities unknown: x 1220, then x 1050 (eight neighbours), x 200.
      {"normalised", {9000, 0, 30, 40, 255, 255}, normalised, 14},
      // Counts up to 9 do not divide: (50 x 50)^0.3 + 0.5 = 10.96.
      {"small counts", {50, 0, 5, 5, 255, 255}, Raw(), 10},
      // Known qualities weigh the counts: 30 x 128 / 255 -> 15 and
      // 40 x 64 / 255 -> 10; (4000 x 9000)^0.3 + 0.5 = 185.4.
      {"known qualities", {9000, 0, 30, 40, 128, 64}, Raw(), 185},
      // E = sqrt(250000) x 10 = 5000, times 100 / (30 x 40) once the
      // product reaches 100: (416 + 53 + 1) / 2.
      {"EER gain, scaled", {9000, 250000, 30, 40, 255, 255}, eerGain, 235},
      // 5 x 5 is below 100: E stays 5000; (5000 + 10 + 1) / 2.
      {"EER gain, unscaled", {50, 250000, 5, 5, 255, 255}, eerGain, 2505},
  };
  // Rounding differs by path. The raw 53.58 is cut to 53, while the normalised case multiplies out
  // to between 13.6 and 13.8 and is expected as 14. The EER cases halve in integers after adding
  // 1, so 5011 / 2 gives 2505.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SubRecordScore(c.measures, c.settings), c.score);
  }
}

TEST(SubRecordScore, TheRidgeCountFactorFollowsTheStoredTypes) {
  EngineParameters params = Defaults();
  const struct {
    NInt probe;
    NInt gallery;
    NInt factor;
  } cases[] = {{0, 6, 887}, {6, 0, 887}, {6, 6, 1050}, {2, 6, 1050},
               {5, 6, 962}, {6, 1, 962}, {1, 2, 962}};
  // In these cases a type of 0 on either side gives the lowest factor, 887, and swapping 0 and 6
  // makes no difference. Types 2 and 6 reach 1050 together, but a 1 or a 5 on one side is enough
  // to bring the pair down to 962.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.probe) + " " + std::to_string(c.gallery));
    EXPECT_EQ(RidgeCountsFactor(params, c.probe, c.gallery), c.factor);
  }
  // Changed only after the loop, because it overrides the types: the pair 6 and 6, worth 1050
  // above, falls to the 887 of a pair with type 0.
  params.useNeighborRidgeCounts = NFalse;
  EXPECT_EQ(RidgeCountsFactor(params, 6, 6), 887);
}

TEST(RecordScore, WeightsQualityAndFactor) {
  EngineParameters params = Defaults();
  params.normalizeScore = NFalse;
  const struct {
    const char* name;
    // The sum of weighted scores, then the sum of weights. A weight of 0 has to give 0 without
    // reaching the division.
    WeightedScores scores;
    bool useQuality;
    NInt probeQuality;
    NInt galleryQuality;
    bool normalise;
    NInt factor;
    NInt score;
  } cases[] = {
      {"no subrecord compared", {0, 0}, false, 255, 255, true, 1500, 0},
      // (W + 2 sum) / (2 W): 250.5 rounds up.
      {"mean rounded", {501, 2}, false, 255, 255, false, 1000, 251},
      {"qualities 255", {501, 2}, true, 255, 255, false, 1000, 251},
      // (255 / 51 - 1) x 0.25 + 1 = 2; qualities below 51 count as 51.
      {"lowest qualities", {501, 2}, true, 20, 51, false, 1000, 501},
      {"factor", {300, 1}, false, 255, 255, true, 1500, 450},
  };
  // The quality weight must be applied before rounding: 250.5 x 2 = 501, whereas doubling the
  // rounded 251 would give 502. The last case applies its factor in thousandths, 300 x 1500 / 1000
  // = 450.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.useQuality = c.useQuality;
    params.normalizeScore = c.normalise;
    EXPECT_EQ(RecordScore(c.scores, params, c.probeQuality, c.galleryQuality, c.factor), c.score);
  }
}

// Without normalisation the band is taken to the raw scale, value x 1000 /
// K rounded; a K of 0 or below, or a negative result, gives INT_MAX.
TEST(RecordScore, TheBandOfThePrimaryScore) {
  EngineParameters params = Defaults();
  const struct {
    const char* name;
    bool normalise;
    NInt k;
    NInt minScore;
    ScoreBand band;
  } cases[] = {{"normalised", true, 200, 20, {20, 200}},
               {"raw", false, 200, 20, {100, 1000}},
               {"raw, K 0", false, 0, 20, {INT_MAX, INT_MAX}},
               {"raw, negative minimum", false, 200, -5, {INT_MAX, 1000}}};
  // The upper end of 200 is not set by any case; it comes from the defaults. Raw, it becomes 200 x
  // 1000 / 200 = 1000 and the lower end 20 x 1000 / 200 = 100. The ends are converted
  // independently: a minimum of -5 becomes -25 and so INT_MAX, while the upper end stays 1000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.normalizeScore = c.normalise;
    params.k = c.k;
    params.subRecordUseMinScore = c.minScore;
    const ScoreBand band = SubRecordScoreBand(params);
    EXPECT_EQ(band.low, c.band.low);
    EXPECT_EQ(band.high, c.band.high);
  }
}

// Five bits, one for each subrecord after the primary: bit i stands for subrecord i + 1. A mask of
// 5 therefore leaves subrecords 1 and 3, 30 drops subrecord 1, and 7 drops 4 and 5. Subrecord 0
// has no bit here; useSubRecord switches it.
constexpr NInt kAll = 31;

// Which subrecord pairs are compared (first, then the others) and the score
// factor, by kind and subrecords held.
TEST(ComparisonPlan, ByTheRecordKinds) {
  // Four different factors, so that the result tells which one was picked. With two full records,
  // six pairs give largeK, while four or three give smallK. With a light record, two pairs give
  // lightLargeK and fewer give lightSmallK.
  EngineParameters params = Defaults();
  params.smallK = 1;
  params.largeK = 2;
  params.lightSmallK = 3;
  params.lightLargeK = 4;
  // Distinct weights show which index they are read by. When a light record meets subrecords 4 and
  // 5 of a full one, the pairs still weigh 10 and 11, those of subrecords 0 and 1, and not 14 and
  // 15.
  for (NInt k = 0; k < kSubRecordCount; ++k) params.subRecordWeights[k] = 10 + k;
  struct Expected {
    bool hasFirst;
    SubRecordPair first;
    std::vector<SubRecordPair> others;
    NInt factor;
  };
  const struct {
    const char* name;
    // Traits are the record's kind (1 full, 2 light, 0 none) and the mask of subrecords held
    // besides the primary.
    RecordTraits probe;
    RecordTraits gallery;
    bool useSubRecord;
    NInt used;
    Expected expected;
  } cases[] = {
      {"light and light", {2, 1}, {2, 1}, true, kAll, {true, {0, 0, 10}, {{1, 1, 11}}, 4}},
      {"light and light, no Inverted in the gallery",
       {2, 1},
       {2, 0},
       true,
       kAll,
       {true, {0, 0, 10}, {}, 3}},
      {"light and light, primary not used",
       {2, 1},
       {2, 1},
       false,
       kAll,
       {false, {}, {{1, 1, 11}}, 3}},
      {"full with Light and light",
       {1, kAll},
       {2, 1},
       true,
       kAll,
       {true, {4, 0, 10}, {{5, 1, 11}}, 4}},
      {"full with Light and light, Light not used", {1, kAll}, {2, 1}, true, 7, {false, {}, {}, 3}},
      {"light and full with Light",
       {2, 1},
       {1, kAll},
       true,
       kAll,
       {true, {0, 4, 10}, {{1, 5, 11}}, 4}},
      {"light and full with Light, Inverted not used",
       {2, 1},
       {1, kAll},
       true,
       30,
       {true, {0, 4, 10}, {}, 3}},
      {"full and full",
       {1, kAll},
       {1, kAll},
       true,
       kAll,
       {true, {0, 0, 10}, {{1, 1, 11}, {2, 2, 12}, {3, 3, 13}, {4, 4, 14}, {5, 5, 15}}, 2}},
      {"full and full, four subrecords",
       {1, 7},
       {1, kAll},
       true,
       kAll,
       {true, {0, 0, 10}, {{1, 1, 11}, {2, 2, 12}, {3, 3, 13}}, 1}},
      {"full and full, some not used",
       {1, kAll},
       {1, kAll},
       true,
       5,
       {true, {0, 0, 10}, {{1, 1, 11}, {3, 3, 13}}, 1}},
      {"no kind", {0, 0}, {0, 0}, true, kAll, {true, {0, 0, 10}, {}, 1}},
      {"light and no kind", {2, 1}, {0, 0}, true, kAll, {true, {0, 0, 10}, {}, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.useSubRecord = c.useSubRecord;
    params.usedSubRecords = c.used;
    const ComparisonPlan plan = PlanComparison(params, c.probe, c.gallery);
    EXPECT_EQ(plan.hasFirst, c.expected.hasFirst);
    // Without a first pair the expected entry is only a placeholder, so its fields are not
    // compared. This happens when the primary is switched off, and also when the full record's
    // subrecord 4 is masked out by 7.
    if (plan.hasFirst) {
      EXPECT_EQ(plan.first.probe, c.expected.first.probe);
      EXPECT_EQ(plan.first.gallery, c.expected.first.gallery);
      EXPECT_EQ(plan.first.weight, c.expected.first.weight);
    }
    // Has to be an ASSERT: the loop below indexes the expected list by the plan's own count and
    // would read past its end if the plan held more pairs.
    ASSERT_EQ(plan.otherCount, static_cast<NInt>(c.expected.others.size()));
    for (NInt i = 0; i < plan.otherCount; ++i) {
      EXPECT_EQ(plan.others[i].probe, c.expected.others[i].probe);
      EXPECT_EQ(plan.others[i].gallery, c.expected.others[i].gallery);
      EXPECT_EQ(plan.others[i].weight, c.expected.others[i].weight);
    }
    EXPECT_EQ(plan.scoreFactor, c.expected.factor);
  }
}

}  // namespace
