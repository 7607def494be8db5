// The first stages of the full fingerprint pipeline run on one gray print,
// as the extractor runs them: 3 x 3 mean, contrast normalisation, block
// field and singular-point candidates, pixel orientation and coherence,
// singular points and the usable-area mask. The tool draws the result, the
// agreement test and the benchmark compare it with the floating-point peer.
#pragma once

#include <vector>

#include "NFRecord.h"
#include "finger/instance/NFExtractorObject.h"

namespace fingerfields {

struct PrintFields {
  NUInt width = 0;
  NUInt height = 0;
  // The normalised image the orientation stages read.
  std::vector<NByte> normalised;
  // Ridge orientation 0 .. 127, bit 7 set outside the usable area.
  std::vector<NByte> orientations;
  std::vector<NByte> coherences;
  std::vector<NFCore> cores;
  std::vector<NFDelta> deltas;
  std::vector<NFDoubleCore> doubleCores;
  // The mean coherence of the usable area.
  NByte quality = 0;
};

// The Params of a new finger extractor.
NfeParams DefaultParams();

// gray holds width x height pixels, row after row.
NResult ComputePrintFields(const NByte* gray, NUInt width, NUInt height, const NfeParams& params,
                           PrintFields* fields);

}  // namespace fingerfields
