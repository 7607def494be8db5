// The NMatcher exports.
#include "NMatcher.h"
#include "frame/MatcherExports.h"
#include "multi/MultiMatcher.h"

using nmatch::MultiKind;

// Forwards each NMatcher call unchanged to the frame's export template for that step, with
// MultiKind supplying the matcher type and null-argument rules. Verification takes probe and
// gallery in one call; identification is split into start, next and end calls on the same handle.
NResult NMCreate(HNMatcher* pHMatcher) { return nmatch::ExportCreate<MultiKind>(pHMatcher); }

NResult NMVerify(HNMatcher hMatcher, const void* pProbe, NSizeType probeSize, const void* pGallery,
                 NSizeType gallerySize, NMMatchDetails** ppDetails, NInt* pScore) {
  return nmatch::ExportVerify<MultiKind>(hMatcher, pProbe, probeSize, pGallery, gallerySize,
                                         ppDetails, pScore);
}

NResult NMIdentifyStart(HNMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                        NMMatchDetails** ppDetails) {
  return nmatch::ExportStart<MultiKind>(hMatcher, pProbe, probeSize, ppDetails);
}

// Takes no probe: the gallery is compared with the one given to NMIdentifyStart, so that call must
// come first.
NResult NMIdentifyNext(HNMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                       NMMatchDetails* pDetails, NInt* pScore) {
  return nmatch::ExportNext<MultiKind>(hMatcher, pGallery, gallerySize, pDetails, pScore);
}

NResult NMIdentifyEnd(HNMatcher hMatcher) { return nmatch::ExportEnd<MultiKind>(hMatcher); }
