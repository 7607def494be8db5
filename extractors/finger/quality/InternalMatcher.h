// The extractor's own finger matcher: created and set up as self-matching
// and generalisation need it, and the verification of one stored record
// against another.
#pragma once

#include "NFMatchEngine.h"

namespace nfe {

// A finger or palm matcher with the extractor's matcher defaults; on
// failure nothing is left and *pHMatcher is NULL.
NResult NfeCreateMatcher(NBool isPalm, HNFMatcher* pHMatcher);

// The extractor's matcher defaults, with the factors derived from speed and
// mode recomputed.
NResult NfeResetMatcher(HNFMatcher hMatcher);

// Identify start with the probe, identify next with the gallery, identify
// end. With ppDetails, *ppDetails receives the details (freed with
// NfmEngineMatchDetailsFree), NULL on failure.
NResult NfeSelfIdentify(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                        const void* pGallery, NSizeType gallerySize, NfmMatchDetails** ppDetails,
                        NInt* pScore);

// An integer parameter of the matcher (bytes and booleans too).
NResult NfeGetMatcherValue(HNFMatcher hMatcher, NInt id, NInt* pValue);
NResult NfeSetMatcherValue(HNFMatcher hMatcher, NInt id, NInt value);

}  // namespace nfe
