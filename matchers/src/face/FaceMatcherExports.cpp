// The NLMatcher exports. The face record matcher keeps no match details.
#include "NLMatcher.h"
#include "face/FaceMatcher.h"
#include "frame/MatcherExports.h"

using nmatch::FaceRecordKind;

// The template argument alone binds the shared export code to faces; FaceRecordKind supplies the
// type, argument rules and steps.
NResult NlmCreate(HNLMatcher* pHMatcher) { return nmatch::ExportCreate<FaceRecordKind>(pHMatcher); }

NResult NlmVerify(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                  const void* pGallery, NSizeType gallerySize, double* pScore) {
  // The null takes the place of the details argument, which Start and Next of the face kind
  // ignore.
  return nmatch::ExportVerify<FaceRecordKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                              nullptr, pScore);
}

NResult NlmIdentifyStart(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize) {
  return nmatch::ExportStart<FaceRecordKind>(hMatcher, pProbe, probeSize, nullptr);
}

// Compares with the probe given to NlmIdentifyStart and can be repeated for further gallery
// records.
NResult NlmIdentifyNext(HNLMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                        double* pScore) {
  return nmatch::ExportNext<FaceRecordKind>(hMatcher, pGallery, gallerySize, nullptr, pScore);
}

// FaceRecordKind::End does nothing, so the work records stay allocated for the next
// identification.
NResult NlmIdentifyEnd(HNLMatcher hMatcher) { return nmatch::ExportEnd<FaceRecordKind>(hMatcher); }
