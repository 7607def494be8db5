// The minutia stage the pipelines run once per binary image and minutia
// set: thinning, lines and eyes elimination, detection, bad-minutiae
// elimination with truncation, ridge counts, and the type exchange of a
// set found on the inverted image.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/elimination/BadMinutiae.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/rows/RowImage.h"

namespace nfe {

struct MinutiaStageImages {
  // Thinned in place to the skeleton.
  RowImage binary;
  RowImage orientations;
  // The quality source of the minutiae; rows NULL when the pipeline has
  // none (qualities are then not measured).
  RowImage coherence;
  // The ridge-density image; rows NULL when the pipeline made none.
  RowImage g;
  // Scratch of the same size for ridge counting.
  RowImage work;
};

struct MinutiaStageOptions {
  // The set already holds its minutiae: only ridge counts (and the type
  // exchange) run on them.
  bool skipDetection;
  NInt maxMinutiae;
  NInt maxX;
  NInt maxY;
  // The image is inverted and its types are stored exchanged.
  bool invertTypes;
  // Bad-minutiae elimination and truncation run here (no inverted pairing
  // follows).
  bool eliminateHere;
};

NResult NfeMinutiaStage(const MinutiaStageImages& images, NFRecord& record, NFSubRecord& set,
                        const NfeParams& params, const MinutiaStageOptions& options);

NResult NfeLightMinutiaStage(const MinutiaStageImages& images, NFRecord& record, NFSubRecord& set,
                             const NfeLightParams& params, const MinutiaStageOptions& options);

// The bad-minutiae rules the stage applies, for the inverted pairing that
// applies them in its place.
BadMinutiaeSettings NfeBadMinutiaeSettings(const NfeParams& params, const NFRecord& record,
                                           const MinutiaStageOptions& options);
BadMinutiaeSettings NfeBadMinutiaeSettings(const NfeLightParams& params, const NFRecord& record,
                                           const MinutiaStageOptions& options);

// Exchanges types 1 and 2 of every minutia of the set.
void ExchangeMinutiaTypes(NFSubRecord& set);

}  // namespace nfe
