// Bad-minutiae elimination on a detected minutia set: minutiae in crowded
// spots, facing pairs, and minutiae near the image edge or the unusable
// area are deleted. The full variant judges facing pairs by type, distance
// and direction; the light variant deletes any two that lie close.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"

namespace nfe {

struct BadMinutiaeSettings {
  NInt distance;
  // Crowding: more than count others within distance.
  NInt count;
  // Full variant: facing endings within endsDistance, facing pairs of
  // bifurcations within bifurcationsDistance, facing meaning their
  // directions differ by half a turn within dirDiff.
  NInt endsDistance;
  NInt bifurcationsDistance;
  NInt dirDiff;
  // Light variant: any two within twoDistance along both axes.
  NInt twoDistance;
  NInt edgeDistance;
  // The largest coordinates a record can store.
  NInt maxX;
  NInt maxY;
};

// Removes the marked minutiae from the set, each kept one with its own
// neighbour record. orientations mark the unusable area (bit 7).
NResult NfeEliminateBadMinutiae(NFSubRecord& subRecord, const RowImage& orientations, bool light,
                                const BadMinutiaeSettings& settings);

}  // namespace nfe
