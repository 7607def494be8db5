// The finger matcher's two steps: preparing a probe record once per
// identification, and comparing one gallery record with it.
#pragma once

#include "NFMatcher.h"
#include "finger/engine/EngineState.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// Refuses parameter combinations that cannot be matched (-6 for a palm
// matcher off the current pipeline, -10 for minutiae parts of radius 0),
// fixes the identification's settings, loads the probe into its work record
// and prepares all its subrecords.
NResult PrepareProbe(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                     const void* pProbe, NSizeType probeSize);

// Compares a gallery record with the prepared probe and writes the score
// (thresholded) into details.Score and *pScore, and the subrecord blocks of
// the compared subrecords: their scores and consistent pairs always, their
// pairs and alignment withPairs (details then has the room IdentifyStart
// gave it).
NResult CompareGallery(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                       const void* pGallery, NSizeType gallerySize, NfmMatchDetails& details,
                       bool withPairs, NInt* pScore);

}  // namespace nmatch::finger
