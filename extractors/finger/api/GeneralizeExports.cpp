// NfeGeneralizeEx and NfeGeneralize: the argument checks, the pairwise
// matching of the records with the extractor's own matcher, and the status
// of the generalised record.
#include <climits>
#include <memory>

#include "nbase/NCheck.h"
#include "biorecords/NFRecordLayout.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "finger/generalisation/GeneralizeRecords.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/quality/InternalMatcher.h"
#include "finger/quality/StoredRecord.h"

namespace nfe {

namespace {

constexpr NInt kMinRecords = 3;

// What the generalisation holds until it returns, freed on every path.
struct Work {
  // The empty braces matter: the destructor reads count and the whole details table, even when the
  // work stops before either is filled.
  StoredRecords records{};
  PairMatches matches{};
  HNFMatcher hMatcher = nullptr;

  // Frees only the first count buffers but walks the whole details table, since MatchPairs may
  // stop anywhere in it.
  ~Work() {
    for (NInt i = 0; i < records.count; ++i) NFree(const_cast<void*>(records.buffers[i]));
    for (auto& row : matches.details) {
      for (NfmMatchDetails* pDetails : row) NfmEngineMatchDetailsFree(pDetails);
    }
    NObjectFree(hMatcher);
  }
};

// Writes nothing. The pointers come first, then the count, then the elements, so that arHRecords
// is indexed only within an accepted count.
NResult CheckArguments(HNObject hExtractor, NInt recordCount, const HNObject* arHRecords,
                       const NfeExtractionStatus* pStatus, const NInt* pBaseTemplateIndex,
                       const HNObject* pHRecord) {
  N_CHECK_HANDLE(hExtractor, NFExtractorTypeOf());
  N_CHECK_NOT_NULL(arHRecords);
  N_CHECK_NOT_NULL(pHRecord);
  N_CHECK_NOT_NULL(pBaseTemplateIndex);
  // Written below whatever the outcome.
  N_CHECK_NOT_NULL(pStatus);
  // The upper limit also bounds the indexes that Generalize and MatchPairs use in the tables of
  // Work.
  if (recordCount < kMinRecords || recordCount > kMaxGeneralizedRecords) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"recordCount is out of range", u"recordCount");
  }
  // Every element is a record before any of them is read.
  for (NInt i = 0; i < recordCount; ++i) {
    if (arHRecords[i] == nullptr) {
      return nbase::Fail(N_E_ARGUMENT_NULL, u"One of elements in arHRecords is NULL",
                         u"arHRecords");
    }
    if (!NTypeIsInstanceOfTypeInternal(NFRecordTypeOf(), arHRecords[i])) {
      return nbase::Fail(N_E_ARGUMENT,
                         u"One of elements in arHRecords type is not the one that is expected",
                         u"arHRecords");
    }
  }
  const bool isPalm = NfeExtractorOf(hExtractor).IsPalm != 0;
  // A second pass, because the cast is valid only once the type test has succeeded. One record of
  // the other kind rejects the whole set.
  for (NInt i = 0; i < recordCount; ++i) {
    const NFRecord& record = *reinterpret_cast<const NFRecord*>(arHRecords[i]);
    if ((record.ImpressionType >= kNfeFirstPalmImpressionType) != isPalm) {
      return nbase::Fail(N_E_ARGUMENT,
                         u"One of elements in arHRecords is non-palm and the specified "
                         u"hExtractor is palm or vice versa");
    }
  }
  return N_OK;
}

// The handle goes straight into the caller's variable, here Work::hMatcher, so a matcher whose
// later settings fail is still freed by Work.
NResult SetUpMatcher(const NFExtractor& extractor, HNFMatcher* pHMatcher) {
  N_CHECK(NfeCreateMatcher(extractor.IsPalm != 0 ? NTrue : NFalse, pHMatcher));
  const HNFMatcher hMatcher = *pHMatcher;
  // A mode the matcher does not know leaves its General tuning.
  NfeSetMatcherValue(hMatcher, NFM_PARAMETER_MODE, static_cast<NInt>(extractor.Mode));
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_MATCHING_THRESHOLD,
                             extractor.GeneralizationThreshold));
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_MAXIMAL_ROTATION,
                             extractor.GeneralizationMaximalRotation));
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE, 0));
  return NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE, INT_MAX);
}

// Every record against every other, until the first pair that does not
// match at all: at most n (n - 1) matcher calls.
NResult MatchPairs(Work& work) {
  const NInt n = work.records.count;
  for (NInt k = 0; k < n; ++k) {
    for (NInt j = 0; j < n; ++j) {
      // Both directions of a pair are matched, as (0,1) and (1,0) are separate entries: three
      // records take up to 6 calls, while the diagonal keeps its initial values.
      if (j == k) continue;
      NInt& score = work.matches.scores[k][j];
      N_CHECK(NfeSelfIdentify(work.hMatcher, work.records.buffers[k], work.records.sizes[k],
                              work.records.buffers[j], work.records.sizes[j],
                              &work.matches.details[k][j], &score));
      // A zero score is an outcome and not an error. The pairs after it keep their initial values,
      // and NfeGeneralizeRecords receives the table in that state.
      if (score == 0) return N_OK;
    }
  }
  return N_OK;
}

// Saves the records to buffers, matches them pairwise and builds the generalised record from both.
// Expects arguments that CheckArguments accepted. Finding no usable record is reported through the
// status with N_OK; error codes are kept for failed calls.
NResult Generalize(const NFExtractor& extractor, NInt recordCount, const HNObject* arHRecords,
                   NfeExtractionStatus* pStatus, NInt* pBaseTemplateIndex, HNObject* pHRecord) {
  Work work;
  for (NInt i = 0; i < recordCount; ++i) {
    void* pBuffer = nullptr;
    N_CHECK(NfeSaveRecord(arHRecords[i], &pBuffer, &work.records.sizes[i]));
    work.records.buffers[i] = pBuffer;
    // Raised only after the buffer is stored, so the destructor frees exactly the buffers saved so
    // far if a later save fails.
    ++work.records.count;
  }
  N_CHECK(SetUpMatcher(extractor, &work.hMatcher));
  N_CHECK(MatchPairs(work));
  HNObject hRecord = nullptr;
  NInt base = -1;
  // Success may still leave hRecord null. The base index is passed on before that is tested, so
  // NfeGeneralizeEx reports it for every status.
  N_CHECK(NfeGeneralizeRecords(work.records, work.matches, &hRecord, &base));
  *pBaseTemplateIndex = base;
  if (hRecord == nullptr) {
    *pStatus = nfeesNoGeneralizedRecord;
    return N_OK;
  }
  // A count equal to the minimum is accepted: with a minimum of 10, a record of 10 minutiae passes
  // and one of 9 does not.
  if (reinterpret_cast<const NFRecord*>(hRecord)->SubRecord.Minutiae.Count <
      extractor.GeneralizationMinMinutiaCount) {
    // The record has not reached the caller yet, so it must be freed here; *pHRecord stays null
    // from NfeGeneralizeEx.
    NObjectFree(hRecord);
    *pStatus = nfeesTooFewMinutiae;
    return N_OK;
  }
  *pHRecord = hRecord;
  *pStatus = nfeesTemplateCreated;
  return N_OK;
}

}  // namespace

}  // namespace nfe

NResult NfeGeneralizeEx(HNFExtractor hExtractor, NInt recordCount, const HNObject* arHRecords,
                        NfeExtractionStatus* pStatus, NInt* pBaseTemplateIndex,
                        HNObject* pHRecord) {
  NErrorReset();
  NResult result = nfe::CheckArguments(hExtractor, recordCount, arHRecords, pStatus,
                                       pBaseTemplateIndex, pHRecord);
  // Must return before the write below, because pHRecord itself may be the null argument that was
  // rejected.
  if (NFailed(result)) return result;
  // Without a record the caller's handle must not stay stale.
  *pHRecord = nullptr;
  result = nfe::Generalize(NfeExtractorOf(hExtractor), recordCount, arHRecords, pStatus,
                           pBaseTemplateIndex, pHRecord);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}

// The form without a status: the caller sees N_OK with a null record and index -1 when no template
// came out. The last two parameters stand in the opposite order to NfeGeneralizeEx.
NResult NfeGeneralize(HNFExtractor hExtractor, NInt recordCount, const HNObject* arHRecords,
                      HNObject* pHRecord, NInt* pBaseTemplateIndex) {
  NfeExtractionStatus status = nfeesNoGeneralizedRecord;
  const NResult result =
      NfeGeneralizeEx(hExtractor, recordCount, arHRecords, &status, pBaseTemplateIndex, pHRecord);
  if (NFailed(result)) return result;
  // Overrides the base index that Generalize leaves behind, for instance when the record had too
  // few minutiae.
  if (status != nfeesTemplateCreated) *pBaseTemplateIndex = -1;
  return N_OK;
}
