/*
 * Fills a square matrix with the comparison of a record's subrecords against one another.
 * NfeSelfMatch starts the engine's self-match, works out a bit set of the kinds taking part, and
 * has FillRows compare the pairs. One details block serves as the engine's output throughout, so
 * results are copied out after each comparison.
 */
#include "finger/quality/SelfMatch.h"

#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "finger/quality/InternalMatcher.h"

namespace nfe {

namespace {

// A block with no pair list, used both as the starting value and for skipped pairs.
constexpr NfmSubRecordMatch kNotCompared = {0, 0, 0, 0, 0, -1, nullptr, -1, -1};

// Ties the details to the scope of NfeSelfMatch, so its early returns release them too.
struct DetailsFree {
  NfmMatchDetails* pDetails;
  ~DetailsFree() { NfmEngineMatchDetailsFree(pDetails); }
};

// Which kinds take part, one bit per kind.
NResult TakingPart(HNFMatcher hMatcher, NInt subRecordMask, NInt* pKinds) {
  // Bit 0 is the main subrecord; the masks move up one place to make room. With UseSubRecord on,
  // UsedSubRecords 00011 and record mask 00110 share 00010, giving kinds 000101: 0 and 2.
  NInt useSubRecord = 0;
  NInt usedSubRecords = 0;
  N_CHECK(NfeGetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_SUB_RECORD, &useSubRecord));
  N_CHECK(NfeGetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USED_SUB_RECORDS, &usedSubRecords));
  *pKinds = (useSubRecord != 0 ? 1 : 0) | ((usedSubRecords & subRecordMask) << 1);
  return N_OK;
}

NResult CopyBlock(const NfmSubRecordMatch& source, NfmSubRecordMatch& target) {
  target = source;
  // Cleared before the allocation, so a failure leaves no pointer into the engine's details, which
  // would be freed twice.
  target.Pairs = nullptr;
  if (source.PairCount <= 0) return N_OK;
  const NSizeType size = static_cast<NSizeType>(source.PairCount) * sizeof(NfmMinutiaPair);
  void* pPairs = nullptr;
  N_CHECK(NAlloc(size, &pPairs));
  std::memcpy(pPairs, source.Pairs, size);
  target.Pairs = static_cast<NfmMinutiaPair*>(pPairs);
  return N_OK;
}

NResult FillRows(HNFMatcher hMatcher, NInt kinds, NfmMatchDetails& details,
                 SelfMatchMatrix& matrix) {
  for (NInt i = 0; i < kSubRecordKinds; ++i) {
    for (NInt j = 0; j < kSubRecordKinds; ++j) {
      NfmSubRecordMatch& block = matrix.blocks[i][j];
      if (((kinds >> i) & 1) == 0 || ((kinds >> j) & 1) == 0) {
        block = kNotCompared;
        continue;
      }
      N_CHECK(NfmEngineSelfMatchCompare(hMatcher, i, j, &details));
      // The result is read at the probe's index i, not at j.
      N_CHECK(CopyBlock(details.SubRecords[i], block));
    }
  }
  return N_OK;
}

}  // namespace

void FreeSelfMatchPairs(SelfMatchMatrix& matrix) {
  for (auto& row : matrix.blocks) {
    for (NfmSubRecordMatch& block : row) {
      NFree(block.Pairs);
      block.Pairs = nullptr;
    }
  }
}

NResult NfeSelfMatch(HNFMatcher hMatcher, const void* pRecord, NSizeType recordSize,
                     NInt maximalRotation, SelfMatchMatrix& matrix) {
  // Overwrites pointers without freeing them, so lists from an earlier run must be freed first. It
  // also lets the cleanup below walk blocks that FillRows never reached.
  for (auto& row : matrix.blocks) {
    for (NfmSubRecordMatch& block : row) block = kNotCompared;
  }
  NInt subRecordMask = 0;
  DetailsFree details{nullptr};
  N_CHECK(NfmEngineSelfMatchStart(hMatcher, pRecord, recordSize, maximalRotation, &subRecordMask,
                                  &details.pDetails));
  NInt kinds = 0;
  N_CHECK(TakingPart(hMatcher, subRecordMask, &kinds));
  const NResult result = FillRows(hMatcher, kinds, *details.pDetails, matrix);
  if (NFailed(result)) FreeSelfMatchPairs(matrix);
  return result;
}

}  // namespace nfe
