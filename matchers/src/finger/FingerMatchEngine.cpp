// The engine entry points of NFMatchEngine.h: the matcher frame's steps for
// a library that compiles in its own copy, and the self-match.
#include "NFMatchEngine.h"
#include "details/DetailsRecords.h"
#include "finger/FingerMatcher.h"
#include "finger/engine/FingerEngine.h"
#include "frame/MatcherFrame.h"

using nmatch::FieldsOf;
using nmatch::FingerRecordKind;

// The arguments swap places on the way down: isPalm comes first here, but CreateMatcher takes the
// handle first and passes the rest on to construction.
NResult NfmEngineCreate(NBool isPalm, HNFMatcher* pHMatcher) {
  return nmatch::CreateMatcher<FingerRecordKind>(pHMatcher, isPalm);
}

NResult NfmEngineIsPalm(HNFMatcher hMatcher, NBool* pValue) {
  return nmatch::GetIsPalm<FingerRecordKind>(hMatcher, pValue);
}

NResult NfmEngineIdentifyStart(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                               NfmMatchDetails** ppDetails) {
  return nmatch::StartIdentification<FingerRecordKind>(hMatcher, pProbe, probeSize, ppDetails);
}

NResult NfmEngineIdentifyNext(HNFMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                              NfmMatchDetails* pDetails, NInt* pScore) {
  return nmatch::CompareNext<FingerRecordKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

NResult NfmEngineIdentifyEnd(HNFMatcher hMatcher) {
  return nmatch::EndIdentification<FingerRecordKind>(hMatcher);
}

void NfmEngineMatchDetailsFree(NfmMatchDetails* pDetails) { nmatch::FreeDetails(pDetails); }

// Loads one record as both probe and gallery, reports which subrecords it has, and makes details
// for the NfmEngineSelfMatchCompare calls that follow. Those calls must come before the next
// identification start, which replaces the loaded probe.
NResult NfmEngineSelfMatchStart(HNFMatcher hMatcher, const void* pRecord, NSizeType recordSize,
                                NInt maximalRotation, NInt* pSubRecordMask,
                                NfmMatchDetails** ppDetails) {
  N_CHECK_HANDLE(hMatcher, NFMatcherTypeOf());
  N_CHECK_NOT_NULL(pSubRecordMask);
  N_CHECK_NOT_NULL(ppDetails);
  *ppDetails = nullptr;
  nmatch::FingerMatcher& matcher = FieldsOf<FingerRecordKind>(hMatcher);
  // A self-match overwrites the probe, the gallery and the settings in the engine state, which a
  // running identification still needs.
  if (matcher.identification.busy) {
    return nbase::Fail(N_E_INVALID_OPERATION, nmatch::texts::kStartWhileRunning);
  }
  N_CHECK(nmatch::finger::PrepareSelfMatch(matcher.engine, matcher.parameters, matcher.isPalm,
                                           pRecord, recordSize, maximalRotation));
  *pSubRecordMask = reinterpret_cast<const NFRecord*>(matcher.engine.probeRecord)->SubRecordMask;
  nmatch::DetailsOwner<NfmMatchDetails> details;
  NfmMatchDetails* pDetails = nullptr;
  N_CHECK(nmatch::NewNfmMatchDetails(matcher.isPalm, &pDetails));
  // The owner frees the details if a reservation below fails, so the caller's pointer stays null
  // until everything has succeeded.
  details.reset(pDetails);
  // Any probe subrecord may be asked for later, so each block gets room, not just those the
  // parameters select as in an identification.
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    N_CHECK(nmatch::ReservePairs(pDetails->SubRecords[k], matcher.engine.probe[k].count));
  }
  *ppDetails = details.release();
  return N_OK;
}

NResult NfmEngineSelfMatchCompare(HNFMatcher hMatcher, NInt probeKind, NInt galleryKind,
                                  NfmMatchDetails* pDetails) {
  N_CHECK_HANDLE(hMatcher, NFMatcherTypeOf());
  N_CHECK_NOT_NULL(pDetails);
  // Both kinds index the subrecord tables directly, so -1 or NFM_SUBRECORD_COUNT has to stop here.
  if (probeKind < 0 || probeKind >= NFM_SUBRECORD_COUNT || galleryKind < 0 ||
      galleryKind >= NFM_SUBRECORD_COUNT) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  nmatch::FingerMatcher& matcher = FieldsOf<FingerRecordKind>(hMatcher);
  // The result lands in the block of probeKind, so comparing the same probe kind with another
  // gallery kind overwrites it. The record's total score is left untouched.
  return nmatch::finger::CompareLoadedSubRecords(matcher.engine, matcher.parameters, probeKind,
                                                 galleryKind, *pDetails);
}
