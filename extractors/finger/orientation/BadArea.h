// The usable-area mask: pixels whose neighbourhood is mostly incoherent are
// marked unusable (bit 7 of the orientation image), except near a singular
// point, and the mean coherence of the usable pixels becomes the record's
// quality.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"

namespace nfe {

struct BadAreaSettings {
  // BadAreaWindow: half-width of the counting window.
  NInt window;
  // BadAreaMinCoherence: a pixel counts as coherent strictly above it.
  NByte minCoherence;
  // BadAreaSPDistance: pixels closer than this to a singular point stay.
  NInt singularPointDistance;
};

// near[x] = 1 for the pixels (x, y) of row y with (px - x)^2 + (py - y)^2
// < radius^2 for some core, delta or double core (px, py) of the record, 0
// for the others (x < width). The cost is the row's width and the pixels
// marked, not the pixels times the points.
void NfeMarkNearSingularPoints(NInt radius, const NFRecord& record, NInt y, NUInt width, NByte* near);

// A pixel stays usable when more than half of the full window (cut at the
// border, so border pixels need a larger share) is coherent. meanCoherence
// receives the mean coherence of the usable pixels, 0 when there is none.
NResult NfeBadAreaMask(const RowImage& orientations, const RowImage& coherences,
                       const NFRecord& record, const BadAreaSettings& settings,
                       NByte* meanCoherence);

}  // namespace nfe
