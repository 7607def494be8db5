// The NlsMatcher exports.
#include "NlsMatcher.h"
#include "face/FaceTemplateMatcher.h"
#include "frame/MatcherExports.h"

using nmatch::FaceTemplateKind;

// No palm flag is passed, unlike in the finger matchers' create calls; FaceTemplateKind alone
// tells the shared frame what to build.
NResult NlsmCreate(HNlsMatcher* pHMatcher) {
  return nmatch::ExportCreate<FaceTemplateKind>(pHMatcher);
}

// The score is a double, where the finger exports write an NInt, so score variables are not
// interchangeable between the two families.
NResult NlsmVerify(HNlsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                   const void* pGallery, NSizeType gallerySize, NlsmMatchDetails** ppDetails,
                   double* pScore) {
  return nmatch::ExportVerify<FaceTemplateKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                                ppDetails, pScore);
}

NResult NlsmIdentifyStart(HNlsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                          NlsmMatchDetails** ppDetails) {
  return nmatch::ExportStart<FaceTemplateKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Takes no probe: the comparison runs against what NlsmIdentifyStart left in the matcher, so both
// calls need the same handle.
NResult NlsmIdentifyNext(HNlsMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                         NlsmMatchDetails* pDetails, double* pScore) {
  return nmatch::ExportNext<FaceTemplateKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

NResult NlsmIdentifyEnd(HNlsMatcher hMatcher) {
  return nmatch::ExportEnd<FaceTemplateKind>(hMatcher);
}
