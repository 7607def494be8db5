// Ridge counts: for every minutia of a set, the number of ridges that the
// straight segment to each of its selected neighbours crosses.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"

namespace nfe {

struct RidgeCountSettings {
  // Count every pair (PWA), even where the segment passes uncertain zones.
  bool allPairs;
  // Half-width of the uncertain squares.
  NInt window;
  // How far the box of a measurement reaches beyond the two minutiae.
  NInt edge;
};

// Selects the neighbours of every minutia for the record's ridge-counts
// type and writes the ridge-count byte of each used slot: 0 .. 254, 255
// when no count is available. work is scratch of the skeleton's size; rows
// that do not lie one stride apart cost a block of the count's own.
NResult NfeRidgeCounts(NFSubRecord& subRecord, const NFRecord& record, const RowImage& skeleton,
                       const RowImage& orientations, const RowImage& work, const RidgeCountSettings& settings);

}  // namespace nfe
