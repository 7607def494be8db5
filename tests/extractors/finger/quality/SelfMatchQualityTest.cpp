/*
 * Checks how a record matched against itself is turned into quality values, first as plain
 * arithmetic on hand-filled score tables, then through a real matcher. The arithmetic tests start
 * from a table marked as not compared, fill in the pairs they need and compare the result with
 * figures worked out by hand. The matcher tests pin the default and the tuned parameters. The
 * fixture tests share the recipe for one synthetic record with two kinds of subrecord, which they
 * pass on as stored bytes or, where the quality is written back, as the live object.
 */
#include <gtest/gtest.h>

#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerRecords.h"
#include "finger/quality/InternalMatcher.h"
#include "finger/quality/SelfMatchQuality.h"

namespace fingertest {
namespace {

using nfe::SelfMatchScores;

// A matrix in which no pair was compared, as a fake engine's starting point.
SelfMatchScores NothingCompared() {
  SelfMatchScores scores{};
  // A score of -1 marks a pair as not compared, the same mark NfeSelfMatch leaves in its blocks; 0
  // would be a real score.
  for (auto& row : scores.score) {
    for (NInt& s : row) s = -1;
  }
  return scores;
}

TEST(SelfMatchQuality, TwoKindsOfASmallMediumRecord) {
  // TemplateSize 64: kinds 0 and 1 take part, the rest are not compared.
  SelfMatchScores scores = NothingCompared();
  scores.score[0][0] = 100;
  scores.score[1][1] = 80;
  // The two directions differ on purpose: the record's quality has to average 2 and 4 to 3, and
  // taking either one alone would miss the expected 85.
  scores.score[0][1] = 2;
  scores.score[1][0] = 4;
  scores.count[0][0] = 20;
  scores.count[0][1] = 0;
  scores.count[1][1] = 10;
  scores.count[1][0] = 3;
  const nfe::SelfMatchQualities q = nfe::QualitiesFromScores(scores);
  // round(510 x (20 + 0) / (2 x 20)) = 255; round(510 x 13 / 20) saturates.
  EXPECT_EQ(q.subRecord[0], 255);
  EXPECT_EQ(q.subRecord[1], 255);
  // Kinds that took no part get 255, not 0.
  for (int i = 2; i < nfe::kSubRecordKinds; ++i) EXPECT_EQ(q.subRecord[i], 255);
  // round(2550 x ((2 + 4) / 2) / ((100 + 80) / 2)) = round(85.0).
  EXPECT_EQ(q.record, 85);
}

TEST(SelfMatchQuality, SubRecordQualityIsTheMeanRowCountOverTheSelfCount) {
  SelfMatchScores scores = NothingCompared();
  for (int i = 0; i < nfe::kSubRecordKinds; ++i) {
    for (int j = 0; j < nfe::kSubRecordKinds; ++j) {
      scores.score[i][j] = i == j ? 50 : 5;
      // Off the diagonal the count depends on the row alone, which tells rows from columns: row i
      // sums to 60 + 5 i, while column j would sum to 75 - j.
      scores.count[i][j] = i == j ? 60 : i;
    }
  }
  const nfe::SelfMatchQualities q = nfe::QualitiesFromScores(scores);
  // (1020 x (60 + 5 i) + 360) / 720: 85, 92, 99, 106, 113, 120 (rounded).
  constexpr NByte kExpected[] = {85, 92, 99, 106, 113, 120};
  for (int i = 0; i < nfe::kSubRecordKinds; ++i) EXPECT_EQ(q.subRecord[i], kExpected[i]) << i;
  // 2550 x 5 / 50.
  EXPECT_EQ(q.record, 255);
}

TEST(SelfMatchQuality, ZeroDenominatorsGiveZero) {
  SelfMatchScores scores = NothingCompared();
  // One kind alone: no cross scores, and a self count of 0.
  scores.score[0][0] = 40;
  scores.count[0][0] = 0;
  const nfe::SelfMatchQualities q = nfe::QualitiesFromScores(scores);
  // Kind 0 was compared, so its self count of 0 gives 0, whereas kind 1 was not compared and keeps
  // 255.
  EXPECT_EQ(q.subRecord[0], 0);
  EXPECT_EQ(q.subRecord[1], 255);
  // With a single kind there is no cross score to average, and the record's quality falls to 0
  // although the self score is 40.
  EXPECT_EQ(q.record, 0);
}

TEST(InternalMatcher, DefaultsAreTheExtractorsOwn) {
  for (const NBool isPalm : {NFalse, NTrue}) {
    HNFMatcher hMatcher = nullptr;
    ASSERT_EQ(nfe::NfeCreateMatcher(isPalm, &hMatcher), N_OK);
    const ObjectPtr matcher(hMatcher);
    const auto value = [&](NInt id) {
      NInt v = 0;
      // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
      // lambda that returns a value; the id names the parameter that failed.
      EXPECT_EQ(nfe::NfeGetMatcherValue(hMatcher, id, &v), N_OK) << id;
      return v;
    };
    EXPECT_EQ(value(NFM_PARAMETER_MATCHING_THRESHOLD), 48);
    EXPECT_EQ(value(NFM_PARAMETER_MAXIMAL_ROTATION), 128);
    // The one default here that follows isPalm: 0 for a finger matcher, 1 for a palm matcher.
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS), isPalm);
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS), 256);
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_USE_PRO), 1);
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_USED_SUB_RECORDS), 31);
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE), 20);
    EXPECT_EQ(value(NFM_PARAMETER_PARAMS_EIGHT_NEIGHBORS_RIDGE_COUNTS_K), 1050);
    EXPECT_EQ(value(NFM_PARAMETER_MEDIUM_SPEED_K), 1200);
  }
  EXPECT_EQ(nfe::NfeCreateMatcher(NFalse, nullptr), N_E_ARGUMENT_NULL);
}

TEST(InternalMatcher, SelfMatchTuningHalvesTheTolerances) {
  const ObjectPtr extractor = MakeExtractor();
  HNFMatcher hMatcher = nullptr;
  ASSERT_EQ(nfe::NfeCreateMatcher(NFalse, &hMatcher), N_OK);
  const ObjectPtr matcher(hMatcher);
  // Set to 1 first, so that the 0 read back at the end must come from the tuning, which takes it
  // from the extractor's SelfMatchNfmUseGs.
  ASSERT_EQ(nfe::NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_GS, 1), N_OK);
  FieldsOf(extractor).SelfMatchNfmUseGs = NFalse;
  ASSERT_EQ(nfe::NfeTuneSelfMatchMatcher(FieldsOf(extractor), hMatcher), N_OK);
  const auto value = [&](NInt id) {
    NInt v = 0;
    EXPECT_EQ(nfe::NfeGetMatcherValue(hMatcher, id, &v), N_OK) << id;
    return v;
  };
  EXPECT_EQ(value(NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF), 5);
  EXPECT_EQ(value(NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF), 7);
  EXPECT_EQ(value(NFM_PARAMETER_PARAMS_MAX_DIST_DIFF), 7);
  EXPECT_EQ(value(NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF), 6);
  EXPECT_EQ(value(NFM_PARAMETER_PARAMS_USE_GS), 0);
}

// GoogleTest builds a new fixture for each test, so a test may change record_ without affecting
// the others.
class RealSelfMatch : public testing::Test {
 protected:
  void SetUp() override {
    // The 40 asked for here is the pair count the tests below expect when the main subrecord meets
    // itself.
    const synthetic::Master master = synthetic::MakeMaster(7, 40, synthetic::kFingerArea);
    record_ = RecordOf(synthetic::Impress(master, synthetic::RigidImpression(0, 0, 0), 1),
                       master.ridgePeriod);
    // Adds the second kind, without which there would be no cross scores to check.
    AddInvertedSubRecord(record_);
  }

  ObjectPtr record_;
};

TEST_F(RealSelfMatch, KindsTakePartByMaskAndMatchThemselvesBest) {
  HNFMatcher hMatcher = nullptr;
  ASSERT_EQ(nfe::NfeCreateMatcher(NFalse, &hMatcher), N_OK);
  const ObjectPtr matcher(hMatcher);
  const synthetic::Bytes bytes = Saved(record_);
  nfe::SelfMatchMatrix matrix;
  ASSERT_EQ(nfe::NfeSelfMatch(hMatcher, bytes.data(), bytes.size(), 11, matrix), N_OK);
  for (int i = 0; i < nfe::kSubRecordKinds; ++i) {
    for (int j = 0; j < nfe::kSubRecordKinds; ++j) {
      const NfmSubRecordMatch& block = matrix.blocks[i][j];
      if (i < 2 && j < 2) {
        EXPECT_GT(block.Score, 0) << i << j;
        // A compared pair may end with no paired minutiae, so 0 is allowed here; -1 is kept for
        // pairs that were not compared.
        EXPECT_GE(block.PairCount, 0) << i << j;
      } else {
        EXPECT_EQ(block.Score, -1) << i << j;
        EXPECT_EQ(block.PairCount, -1) << i << j;
        EXPECT_EQ(block.Pairs, nullptr);
      }
    }
  }
  // Every main minutia pairs with itself.
  EXPECT_EQ(matrix.blocks[0][0].PairCount, 40);
  EXPECT_GT(matrix.blocks[0][0].Score, matrix.blocks[0][1].Score);
  // Releases the pairs before matrix is passed to a second call, and after the last look at the
  // blocks.
  nfe::FreeSelfMatchPairs(matrix);

  // A busy matcher refuses.
  NfmMatchDetails* pDetails = nullptr;
  // An identification stays open from this call to NfmEngineIdentifyEnd, and the self match in
  // between must be refused rather than disturb it.
  ASSERT_EQ(NfmEngineIdentifyStart(hMatcher, bytes.data(), bytes.size(), &pDetails), N_OK);
  EXPECT_EQ(nfe::NfeSelfMatch(hMatcher, bytes.data(), bytes.size(), 11, matrix),
            N_E_INVALID_OPERATION);
  EXPECT_EQ(NfmEngineIdentifyEnd(hMatcher), N_OK);
  NfmEngineMatchDetailsFree(pDetails);
}

// Without subrecord qualities the record's quality is still computed from
// the self scores: both settings give the same Quality.
TEST_F(RealSelfMatch, RecordQualityDoesNotDependOnSubRecordQualities) {
  const ObjectPtr extractor = MakeExtractor();
  NFExtractor& settings = FieldsOf(extractor);
  // A view of the record itself, not a copy, so what NfeSelfMatchQuality writes can be read here
  // directly.
  NFRecord& fields = *reinterpret_cast<NFRecord*>(record_.get());
  fields.Quality = 1;
  ASSERT_EQ(nfe::NfeSelfMatchQuality(settings, record_.get()), N_OK);
  const NByte withSubRecords = fields.Quality;
  EXPECT_GT(withSubRecords, 0);
  EXPECT_EQ(fields.SubRecord.G, 255);
  EXPECT_EQ(fields.LightSubRecord.G, 255);

  settings.UseSubRecordQualities = NFalse;
  // Reset before the second run; otherwise a call that wrote nothing would still leave the first
  // result and pass the comparison.
  fields.Quality = 1;
  ASSERT_EQ(nfe::NfeSelfMatchQuality(settings, record_.get()), N_OK);
  EXPECT_EQ(fields.Quality, withSubRecords);
}

TEST_F(RealSelfMatch, VerificationOfARecordWithItself) {
  HNFMatcher hMatcher = nullptr;
  ASSERT_EQ(nfe::NfeCreateMatcher(NFalse, &hMatcher), N_OK);
  const ObjectPtr matcher(hMatcher);
  const synthetic::Bytes bytes = Saved(record_);
  NfmMatchDetails* pDetails = nullptr;
  NInt score = 0;
  ASSERT_EQ(nfe::NfeSelfIdentify(hMatcher, bytes.data(), bytes.size(), bytes.data(), bytes.size(),
                                 &pDetails, &score),
            N_OK);
  // 48 is the default matching threshold checked above, so the record has to score higher than
  // that against itself.
  EXPECT_GT(score, 48);
  ASSERT_NE(pDetails, nullptr);
  EXPECT_EQ(pDetails->SubRecords[0].PairCount, 40);
  NfmEngineMatchDetailsFree(pDetails);
  // A broken gallery fails, and the identification is ended all the same.
  EXPECT_LT(nfe::NfeSelfIdentify(hMatcher, bytes.data(), bytes.size(), bytes.data(), 3, &pDetails,
                                 &score),
            0);
  EXPECT_EQ(pDetails, nullptr);
  // Succeeds only if the failed call did not leave the matcher busy, and shows that the details
  // pointer may be null when just the score is wanted.
  EXPECT_EQ(nfe::NfeSelfIdentify(hMatcher, bytes.data(), bytes.size(), bytes.data(), bytes.size(),
                                 nullptr, &score),
            N_OK);
}

}  // namespace
}  // namespace fingertest
