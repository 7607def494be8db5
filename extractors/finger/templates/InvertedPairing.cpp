#include "finger/templates/InvertedPairing.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/minutiae/MinutiaLists.h"

namespace nfe {

namespace {

NInt CountOf(const NFSubRecord& set) { return std::max(0, std::min(set.Minutiae.Count, set.MinutiaeNeighbors.Count)); }

// Appends to `to` a copy of every one of the first `count` minutiae of
// `from` whose type is not keptType, each with an empty record.
NResult Give(const NFSubRecord& from, NInt count, NInt keptType, NFSubRecord* pTo) {
  for (NInt i = 0; i < count; ++i) {
    if (from.Minutiae.Items[i].Type != keptType) N_CHECK(AppendMinutia(pTo, from.Minutiae.Items[i]));
  }
  return N_OK;
}

// Keeps the first ownCount minutiae of keptType and everything after them.
void Compact(NFSubRecord& set, NInt ownCount, NInt keptType, NInt* positions) {
  const NInt count = CountOf(set);
  for (NInt i = 0; i < count; ++i) positions[i] = i >= ownCount || set.Minutiae.Items[i].Type == keptType ? 1 : 0;
  KeepMinutiae(set, positions);
}

}  // namespace

NResult NfeExchangeMinutiae(NFSubRecord& set, NFSubRecord& inverted, NInt keptType) {
  const NInt setCount = CountOf(set);
  const NInt invertedCount = CountOf(inverted);
  N_CHECK(Give(set, setCount, keptType, &inverted));
  N_CHECK(Give(inverted, invertedCount, keptType, &set));
  nfeatures::Scratch<NInt> positions;
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(std::max(CountOf(set), CountOf(inverted))), positions));
  Compact(set, setCount, keptType, positions.get());
  Compact(inverted, invertedCount, keptType, positions.get());
  return N_OK;
}

NResult NfePairInvertedSets(NFSubRecord& set, NFSubRecord& inverted, NInt keptType, const RowImage& orientations,
                            bool light, const BadMinutiaeSettings& settings, NInt maxCount) {
  N_CHECK(NfeExchangeMinutiae(set, inverted, keptType));
  N_CHECK(NfeEliminateBadMinutiae(set, orientations, light, settings));
  TruncateMinutiae(set, maxCount);
  N_CHECK(NfeEliminateBadMinutiae(inverted, orientations, light, settings));
  TruncateMinutiae(inverted, maxCount);
  return N_OK;
}

}  // namespace nfe
