// What every matcher export does around its algorithm: argument checks in
// their defined order, the busy state, the details record handed out, and
// Verify as start, one comparison and end.
//
// A matcher kind describes one matcher type to the frame:
//
//   struct Kind {
//     using Matcher = ...;            // instance; fields `header` (NObject)
//                                     // and `identification`
//     using Details = ...;            // or NoDetails
//     using Score = NInt or double;
//     static HNType Type();
//     static constexpr NullRule kCreateRule, kProbeRule, kGalleryRule,
//                               kScoreRule;
//     // The stored forms it compares (frame/StoredForms.h).
//     static constexpr TakenForms kTakes;
//     // Work objects and inner matchers of a new, zero-filled instance.
//     static NResult Construct(Matcher&, Args...);
//     // Reads and prepares the probe; with ppDetails, makes the details
//     // record sized for it. Leaves nothing behind on failure.
//     static NResult Start(Matcher&, const void* probe, NSizeType size,
//                          Details** ppDetails);
//     static NResult Next(Matcher&, const void* gallery, NSizeType size,
//                         Details* pDetails, Score* pScore);
//     // Releases what the identification holds; cannot fail.
//     static void End(Matcher&);
//   };
//
// The functions below do not clear the thread's error record: the exports
// do that once, so that a failure reported inside Verify stays the one the
// caller sees.
#pragma once

#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "NParameters.h"
#include "details/DetailsRecords.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"
#include "frame/MatcherTexts.h"
#include "frame/StoredForms.h"

namespace nmatch {

inline void FreeDetails(NoDetails*) {}

template <typename Kind>
typename Kind::Matcher& FieldsOf(HNObject hMatcher) {
  return *reinterpret_cast<typename Kind::Matcher*>(hMatcher);
}

// Creates the object, its work objects and inner matchers, and applies the
// defaults; a partial object is freed and *pHMatcher left NULL.
template <typename Kind, typename... Args>
NResult CreateMatcher(HNObject* pHMatcher, Args... args) {
  N_CHECK(CheckArgument(pHMatcher, Kind::kCreateRule));
  *pHMatcher = nullptr;
  HNObject hMatcher = nullptr;
  N_CHECK(NObjectCreate(Kind::Type(), &hMatcher));
  NResult result = Kind::Construct(FieldsOf<Kind>(hMatcher), args...);
  if (NSucceeded(result)) result = NObjectReset(hMatcher);
  if (NFailed(result)) {
    NObjectFree(hMatcher);
    return nbase::PassUp(result);
  }
  *pHMatcher = hMatcher;
  return N_OK;
}

template <typename Kind>
NResult StartIdentification(HNObject hMatcher, const void* pProbe, NSizeType probeSize,
                            typename Kind::Details** ppDetails) {
  if (ppDetails != nullptr) *ppDetails = nullptr;
  N_CHECK_HANDLE(hMatcher, Kind::Type());
  N_CHECK(CheckArgument(pProbe, Kind::kProbeRule));
  typename Kind::Matcher& matcher = FieldsOf<Kind>(hMatcher);
  if (matcher.identification.busy) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kStartWhileRunning);
  }
  N_CHECK(CheckStoredForm(pProbe, probeSize, u"pProbe", Kind::kTakes));
  typename Kind::Details* pDetails = nullptr;
  N_CHECK(Kind::Start(matcher, pProbe, probeSize, ppDetails != nullptr ? &pDetails : nullptr));
  matcher.identification = {NTrue, pDetails};
  if (ppDetails != nullptr) *ppDetails = pDetails;
  return N_OK;
}

template <typename Kind>
NResult CompareNext(HNObject hMatcher, const void* pGallery, NSizeType gallerySize,
                    typename Kind::Details* pDetails, typename Kind::Score* pScore) {
  N_CHECK_HANDLE(hMatcher, Kind::Type());
  N_CHECK(CheckArgument(pGallery, Kind::kGalleryRule));
  N_CHECK(CheckArgument(pScore, Kind::kScoreRule));
  typename Kind::Matcher& matcher = FieldsOf<Kind>(hMatcher);
  if (!matcher.identification.busy) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kNextBeforeStart);
  }
  if (pDetails != nullptr && pDetails != matcher.identification.handedOutDetails) {
    return nbase::Fail(N_E_ARGUMENT, texts::kForeignDetails, u"pDetails");
  }
  N_CHECK(CheckStoredForm(pGallery, gallerySize, u"pGallery", Kind::kTakes));
  N_CHECK(Kind::Next(matcher, pGallery, gallerySize, pDetails, pScore));
  return N_OK;
}

template <typename Kind>
void EndIfBusy(typename Kind::Matcher& matcher) {
  if (!matcher.identification.busy) return;
  Kind::End(matcher);
  matcher.identification = {};
}

template <typename Kind>
NResult EndIdentification(HNObject hMatcher) {
  N_CHECK_HANDLE(hMatcher, Kind::Type());
  typename Kind::Matcher& matcher = FieldsOf<Kind>(hMatcher);
  if (!matcher.identification.busy) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kEndBeforeStart);
  }
  EndIfBusy<Kind>(matcher);
  return N_OK;
}

// Start, one comparison, end. Only an identification that this call
// started is ended on failure: a Verify refused because the matcher is busy
// leaves the caller's running identification alone.
template <typename Kind>
NResult Verify(HNObject hMatcher, const void* pProbe, NSizeType probeSize, const void* pGallery,
               NSizeType gallerySize, typename Kind::Details** ppDetails,
               typename Kind::Score* pScore) {
  if (ppDetails != nullptr) *ppDetails = nullptr;
  typename Kind::Details* pDetails = nullptr;
  N_CHECK(StartIdentification<Kind>(hMatcher, pProbe, probeSize,
                                    ppDetails != nullptr ? &pDetails : nullptr));
  const NResult result = CompareNext<Kind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
  EndIfBusy<Kind>(FieldsOf<Kind>(hMatcher));
  if (NFailed(result)) {
    FreeDetails(pDetails);
    return nbase::PassUp(result);
  }
  if (ppDetails != nullptr) *ppDetails = pDetails;
  return N_OK;
}

template <typename Kind>
NResult GetIsPalm(HNObject hMatcher, NBool* pValue) {
  N_CHECK_HANDLE(hMatcher, Kind::Type());
  N_CHECK_NOT_NULL(pValue);
  *pValue = FieldsOf<Kind>(hMatcher).isPalm;
  return N_OK;
}

// The can-modify check of every matcher type: no parameter changes while an
// identification runs.
template <typename Kind>
NResult CanModify(HNObject hMatcher, NInt, NInt) {
  if (FieldsOf<Kind>(hMatcher).identification.busy) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kChangeWhileRunning);
  }
  return N_OK;
}

// The part of every copy-parameters function that refuses: a busy
// destination.
template <typename Kind>
NResult CheckCopyTarget(HNObject hDestination) {
  return CanModify<Kind>(hDestination, 0, 0);
}

// The release of a record matcher: its probe work record, then the
// instance.
template <typename Kind>
void DisposeRecordMatcher(HNObject hMatcher) {
  NObjectFree(FieldsOf<Kind>(hMatcher).probeRecord);
  NObjectFreeInstance(hMatcher);
}

// The parameter set of a record matcher, which has no parts.
template <typename Kind>
constexpr NParameterSet RecordParameterSet(const NParameterDescriptor* root, NObjectProc reset,
                                           NCopyParametersProc copyParameters) {
  return {
      .root = root, .reset = reset, .canModify = CanModify<Kind>, .copyParameters = copyParameters};
}

}  // namespace nmatch
