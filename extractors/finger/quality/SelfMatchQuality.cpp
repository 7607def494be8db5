/*
 * Rates a record by how its subrecords match one another. NfeSelfMatchQuality saves the record to
 * memory, creates and tunes a matcher, fills the self-match matrix, reduces it to scores and
 * counts, and turns those into bytes by integer arithmetic. The record's quality fields are
 * written only after those steps have succeeded, so a failure leaves them as they were.
 */
#include "finger/quality/SelfMatchQuality.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "nbase/NCheck.h"
#include "biorecords/NFRecordLayout.h"
#include "NMemory.h"
#include "finger/quality/InternalMatcher.h"
#include "finger/quality/StoredRecord.h"

namespace nfe {

namespace {

constexpr std::int64_t kMaxQuality = 255;
constexpr NByte kUnknownQuality = 255;

// The match tolerances of a self-match are half the matcher's: a record
// matched against itself needs no slack for distortion.
constexpr NInt kHalvedTolerances[] = {
    NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF, NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF,
    NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF, NFM_PARAMETER_PARAMS_MAX_DIST_DIFF};

// Rounds numerator / (2 * denominator) to nearest by adding half the divisor first: 7 and 2 give
// (7 + 2) / 4 = 2 for 1.75. Callers therefore pass twice the factor they mean. A zero denominator
// gives 0.
NByte RoundedRatio(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return 0;
  return static_cast<NByte>(std::min(kMaxQuality, (numerator + denominator) / (2 * denominator)));
}

struct BufferFree {
  void operator()(void* pBlock) const { NFree(pBlock); }
};
using Buffer = std::unique_ptr<void, BufferFree>;

struct MatcherFree {
  void operator()(NObject* hMatcher) const { NObjectFree(hMatcher); }
};
using Matcher = std::unique_ptr<NObject, MatcherFree>;

}  // namespace

NResult NfeTuneSelfMatchMatcher(const NFExtractor& extractor, HNFMatcher hMatcher) {
  // A mode the matcher does not know leaves its General tuning.
  NfeSetMatcherValue(hMatcher, NFM_PARAMETER_MODE, static_cast<NInt>(extractor.Mode));
  // Halves whatever the matcher holds now, so the mode is set before it, and a second call on the
  // same matcher would halve again. Division drops the remainder: 15 becomes 7.
  for (const NInt id : kHalvedTolerances) {
    NInt value = 0;
    N_CHECK(NfeGetMatcherValue(hMatcher, id, &value));
    N_CHECK(NfeSetMatcherValue(hMatcher, id, value / 2));
  }
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_NEIGHBOR_RIDGE_COUNTS,
                             extractor.SelfMatchNfmUseNeighborRidgeCounts));
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_CURVATURES,
                             extractor.SelfMatchNfmUseCurvatures));
  return NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_GS, extractor.SelfMatchNfmUseGs);
}

// Reads no pair lists, so it works after FreeSelfMatchPairs. The count is ConsistentPairs, not
// PairCount.
SelfMatchScores ScoresOf(const SelfMatchMatrix& matrix) {
  SelfMatchScores scores{};
  for (int i = 0; i < kSubRecordKinds; ++i) {
    for (int j = 0; j < kSubRecordKinds; ++j) {
      scores.score[i][j] = matrix.blocks[i][j].Score;
      scores.count[i][j] = matrix.blocks[i][j].ConsistentPairs;
    }
  }
  return scores;
}

SelfMatchQualities QualitiesFromScores(const SelfMatchScores& scores) {
  SelfMatchQualities qualities{};
  std::int64_t selfSum = 0;
  std::int64_t presentCount = 0;
  std::int64_t otherSum = 0;
  std::int64_t otherCount = 0;
  for (int i = 0; i < kSubRecordKinds; ++i) {
    std::int64_t compared = 0;
    std::int64_t countSum = 0;
    for (int j = 0; j < kSubRecordKinds; ++j) {
      if (scores.score[i][j] == -1) continue;
      // The comparison with itself counts here as well; only the cross sums leave it out.
      ++compared;
      countSum += scores.count[i][j];
      if (j != i) {
        otherSum += scores.score[i][j];
        ++otherCount;
      }
    }
    if (scores.score[i][i] == -1) {
      qualities.subRecord[i] = kUnknownQuality;
      continue;
    }
    // With a self count of 40 and cross counts of 5 and 3, countSum is 48 and compared 3: 48960
    // over 2 * 120 gives 204.
    qualities.subRecord[i] =
        RoundedRatio(1020 * countSum, std::int64_t{scores.count[i][i]} * compared);
    selfSum += scores.score[i][i];
    ++presentCount;
  }
  // Both means are folded into one division. Self scores 200 and 300 with cross scores 10 and 20
  // give 5100 * 30 * 2 over 2 * 500 * 2, which is 153. A lone kind has no cross scores, so the
  // denominator and the quality are 0.
  qualities.record = RoundedRatio(5100 * otherSum * presentCount, selfSum * otherCount);
  return qualities;
}

NResult NfeSelfMatchQuality(const NFExtractor& extractor, HNObject hRecord) {
  void* pBuffer = nullptr;
  NSizeType size = 0;
  N_CHECK(NfeSaveRecord(hRecord, &pBuffer, &size));
  // Takes ownership at once, so the returns below free the block.
  const Buffer buffer(pBuffer);
  HNFMatcher hMatcher = nullptr;
  N_CHECK(NfeCreateMatcher(extractor.IsPalm != 0 ? NTrue : NFalse, &hMatcher));
  const Matcher matcher(hMatcher);
  N_CHECK(NfeTuneSelfMatchMatcher(extractor, hMatcher));
  SelfMatchMatrix matrix;
  N_CHECK(NfeSelfMatch(hMatcher, buffer.get(), size, extractor.SelfMatchMaximalRotation, matrix));
  // Only scores and counts are needed from here on, and the matrix has no destructor to free the
  // lists.
  FreeSelfMatchPairs(matrix);
  const SelfMatchQualities qualities = QualitiesFromScores(ScoresOf(matrix));
  NFRecord& record = *reinterpret_cast<NFRecord*>(hRecord);
  if (extractor.UseSubRecordQualities) {
    for (int i = 0; i < kSubRecordKinds; ++i)
      (record.*kSubRecordsByKind[i]).G = qualities.subRecord[i];
  }
  if (extractor.UseQuality) record.Quality = qualities.record;
  return N_OK;
}

}  // namespace nfe
