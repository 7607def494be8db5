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

// Loads one record as the probe and as the gallery, so that its subrecords
// can be compared with one another within maximalRotation (1/256 turn).
NResult PrepareSelfMatch(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                         const void* pRecord, NSizeType recordSize, NInt maximalRotation);

// Compares the probe's subrecord probeKind with the gallery's galleryKind
// (places 0 to 5) of the record PrepareSelfMatch loaded, and fills the block
// of probeKind in details, pairs included (details has room for them).
NResult CompareLoadedSubRecords(EngineState& state, const FingerParameters& parameters,
                                NInt probeKind, NInt galleryKind, NfmMatchDetails& details);

}  // namespace nmatch::finger
