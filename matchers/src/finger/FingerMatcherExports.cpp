// The NFMatcher exports.
#include "NFMatcher.h"
#include "finger/FingerMatcher.h"
#include "frame/MatcherExports.h"

using nmatch::FingerRecordKind;

NResult NfmCreate(HNFMatcher* pHMatcher) { return NfmCreateEx(NFalse, pHMatcher); }

// The choice is fixed for the matcher's life. Any nonzero isPalm is stored as NTrue and makes room
// for 2048 minutiae instead of a finger record's maximum.
NResult NfmCreateEx(NBool isPalm, HNFMatcher* pHMatcher) {
  return nmatch::ExportCreate<FingerRecordKind>(pHMatcher, isPalm);
}

NResult NfmIsPalm(HNFMatcher hMatcher, NBool* pValue) {
  return nmatch::ExportIsPalm<FingerRecordKind>(hMatcher, pValue);
}

NResult NfmVerify(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                  const void* pGallery, NSizeType gallerySize, NfmMatchDetails** ppDetails,
                  NInt* pScore) {
  return nmatch::ExportVerify<FingerRecordKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                                ppDetails, pScore);
}

// The engine settings are fixed here from the current parameters, and details get room for pairs
// only in the subrecords those parameters select.
NResult NfmIdentifyStart(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                         NfmMatchDetails** ppDetails) {
  return nmatch::ExportStart<FingerRecordKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Without pDetails the comparison writes to the matcher's own score-only details and skips the
// pairs.
NResult NfmIdentifyNext(HNFMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                        NfmMatchDetails* pDetails, NInt* pScore) {
  return nmatch::ExportNext<FingerRecordKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

NResult NfmIdentifyEnd(HNFMatcher hMatcher) {
  return nmatch::ExportEnd<FingerRecordKind>(hMatcher);
}
