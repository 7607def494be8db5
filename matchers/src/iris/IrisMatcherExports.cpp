// The NEMatcher exports.
#include "NEMatcher.h"
#include "frame/MatcherExports.h"
#include "iris/IrisMatcher.h"

using nmatch::IrisRecordKind;

NResult NemCreate(HNEMatcher* pHMatcher) { return nmatch::ExportCreate<IrisRecordKind>(pHMatcher); }

// Here ppDetails receives a new details object, as in NemIdentifyStart, whereas NemIdentifyNext
// fills an object the caller already holds.
NResult NemVerify(HNEMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                  const void* pGallery, NSizeType gallerySize, NemMatchDetails** ppDetails,
                  NInt* pScore) {
  return nmatch::ExportVerify<IrisRecordKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                              ppDetails, pScore);
}

NResult NemIdentifyStart(HNEMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                         NemMatchDetails** ppDetails) {
  return nmatch::ExportStart<IrisRecordKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Can be repeated for many gallery records after one start: the probe's rotated copies are reused
// and only the gallery is loaded anew.
NResult NemIdentifyNext(HNEMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                        NemMatchDetails* pDetails, NInt* pScore) {
  return nmatch::ExportNext<IrisRecordKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

// The iris kind's own End is empty; the block of rotated copies stays with the matcher for the
// next start.
NResult NemIdentifyEnd(HNEMatcher hMatcher) { return nmatch::ExportEnd<IrisRecordKind>(hMatcher); }
