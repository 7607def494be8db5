// Singular points from their candidates: touching candidates of one kind
// merge into one point, placed where the pixel orientation varies most,
// and written into the record's cores, deltas and double cores.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"
#include "finger/singular/BlockedFeatures.h"

namespace nfe {

struct SingularPointSettings {
  // 16 in the full pipeline, 8 in the light one.
  NInt blockSize;
  // SPCurvatureWindow, taken at most blockSize: a larger window would read
  // outside the image around candidates two blocks from its border.
  NInt curvatureWindow;
  // SPDirectionRadius, taken at most the image's larger side, where every
  // circle point is already outside the image.
  NInt directionRadius;
  // The largest coordinates the record can store.
  NInt maxX;
  NInt maxY;
};

// Empties the record's lists and appends one point per group of touching
// candidates whose kinds are all the first one's (not 0) and whose place
// the record can store. orientations is the pixel orientation image the
// candidates' block grid was taken from.
NResult NfeGroupSingularPoints(const RowImage& orientations,
                               const NfeBlockedFeatures* pBlockedFeatures, NFRecord* pRecord,
                               const SingularPointSettings& settings);

}  // namespace nfe
