// The minutia stage the pipelines run once per binary image and minutia
// set: thinning, lines and eyes elimination, detection, bad-minutiae
// elimination with truncation, ridge counts, and the type exchange of a
// set found on the inverted image.
#pragma once

#include "NFRecordLayout.h"
#include "finger/common/RowImage.h"
#include "finger/extractor/NFExtractorObject.h"

namespace nfe {

struct MinutiaStageImages {
  // Thinned in place to the skeleton.
  RowImage binary;
  RowImage orientations;
  // The quality source of the minutiae.
  RowImage coherence;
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

// Exchanges types 1 and 2 of every minutia of the set.
void ExchangeMinutiaTypes(NFSubRecord& set);

}  // namespace nfe
