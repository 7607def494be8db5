// The NesMatcher exports.
#include "NesMatcher.h"
#include "frame/MatcherExports.h"
#include "iris/IrisTemplateMatcher.h"

using nmatch::IrisTemplateKind;

NResult NesmCreate(HNesMatcher* pHMatcher) {
  return nmatch::ExportCreate<IrisTemplateKind>(pHMatcher);
}

// Probe and gallery may each be an iris template or a single stored iris record.
NResult NesmVerify(HNesMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                   const void* pGallery, NSizeType gallerySize, NesmMatchDetails** ppDetails,
                   NInt* pScore) {
  return nmatch::ExportVerify<IrisTemplateKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                                ppDetails, pScore);
}

NResult NesmIdentifyStart(HNesMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                          NesmMatchDetails** ppDetails) {
  return nmatch::ExportStart<IrisTemplateKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Items in pDetails are indexed by probe record, so the object must come from the start of the
// same probe. Item i receives the best score of that record and the index of the gallery record
// that gave it.
NResult NesmIdentifyNext(HNesMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                         NesmMatchDetails* pDetails, NInt* pScore) {
  return nmatch::ExportNext<IrisTemplateKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

// Ends the identification that NesmIdentifyStart began; another probe needs a new start.
NResult NesmIdentifyEnd(HNesMatcher hMatcher) {
  return nmatch::ExportEnd<IrisTemplateKind>(hMatcher);
}
