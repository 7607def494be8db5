// The NfsMatcher exports.
#include "NfsMatcher.h"
#include "finger/FingerTemplateMatcher.h"
#include "frame/MatcherExports.h"

using nmatch::FingerTemplateKind;

NResult NfsmCreate(HNfsMatcher* pHMatcher) { return NfsmCreateEx(NFalse, pHMatcher); }

// The flag also goes to the record matcher made for each probe record, and a template of the other
// kind is refused with N_E_ARGUMENT when unpacked.
NResult NfsmCreateEx(NBool isPalm, HNfsMatcher* pHMatcher) {
  return nmatch::ExportCreate<FingerTemplateKind>(pHMatcher, isPalm);
}

NResult NfsmIsPalm(HNfsMatcher hMatcher, NBool* pValue) {
  return nmatch::ExportIsPalm<FingerTemplateKind>(hMatcher, pValue);
}

NResult NfsmVerify(HNfsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                   const void* pGallery, NSizeType gallerySize, NfsmMatchDetails** ppDetails,
                   NInt* pScore) {
  return nmatch::ExportVerify<FingerTemplateKind>(hMatcher, pProbe, probeSize, pGallery,
                                                  gallerySize, ppDetails, pScore);
}

// Asking for details also allocates a work record, which is released again if the start fails.
NResult NfsmIdentifyStart(HNfsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                          NfsmMatchDetails** ppDetails) {
  return nmatch::ExportStart<FingerTemplateKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Each probe record keeps its best score over gallery records of compatible positions, and these
// bests are fused into one score. No compatible gallery record means a 0 that still counts in the
// fusion.
NResult NfsmIdentifyNext(HNfsMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                         NfsmMatchDetails* pDetails, NInt* pScore) {
  return nmatch::ExportNext<FingerTemplateKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

NResult NfsmIdentifyEnd(HNfsMatcher hMatcher) {
  return nmatch::ExportEnd<FingerTemplateKind>(hMatcher);
}
