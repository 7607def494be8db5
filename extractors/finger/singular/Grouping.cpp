/*
 * Turns block candidates into singular points of the record. Candidates are gathered into groups
 * of touching blocks, groups of mixed or unknown kind are dropped, and each remaining group is
 * placed at the pixel whose surrounding orientation varies most. The point then goes to the list
 * for its kind, a core also getting a direction. The grid check must come before the placing,
 * which reads pixels without testing bounds.
 */
#include "finger/singular/Grouping.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"
#include "finger/singular/CoreDirection.h"

namespace nfe {

namespace {

struct Place {
  NInt x;
  NInt y;
  NInt variation;
};

bool Touches(const NfeSingularPoint& a, const NfeSingularPoint& b) {
  const NInt dx = a.x - b.x;
  const NInt dy = a.y - b.y;
  // The eight neighbours touch, a diagonal one giving 1 + 1 = 2; two blocks apart in a row gives 4
  // and does not.
  return dx * dx + dy * dy < 4;
}

// Takes the first candidate not yet taken and, pass after pass over the
// list, every one touching a member, until a pass adds none. Returns the
// number of members written to group.
NInt BuildGroup(const NfeSingularPoint* candidates, NInt count, bool* taken, NInt* group) {
  NInt size = 0;
  // One pass is not enough when a link comes late in the list: with (5,5), (7,5), (6,5) the first
  // pass takes the first and third, the second pass takes (7,5), and the third adds none.
  for (bool added = true; added;) {
    added = false;
    for (NInt i = 0; i < count; ++i) {
      if (taken[i]) continue;
      const bool joins = size == 0 || std::any_of(group, group + size, [&](NInt member) {
                           return Touches(candidates[i], candidates[member]);
                         });
      if (!joins) continue;
      taken[i] = true;
      group[size++] = i;
      added = true;
    }
  }
  return size;
}

// Replaces best by any pixel of the rectangle of strictly larger variation.
void SearchLargest(const RowImage& orientations, NInt left, NInt top, NInt side, NInt window,
                   Place& best) {
  for (NInt y = top; y < top + side; ++y) {
    for (NInt x = left; x < left + side; ++x) {
      const NInt variation = NfeOrientationVariation(orientations, x, y, window);
      if (variation > best.variation) best = {x, y, variation};
    }
  }
}

Place Locate(const RowImage& orientations, const NfeSingularPoint* candidates, const NInt* group,
             NInt size, NInt block, NInt window) {
  // Variations are never negative, so -1 lets the first pixel searched replace this placeholder
  // even in a flat area.
  Place best{0, 0, -1};
  for (NInt m = 0; m < size; ++m) {
    const NfeSingularPoint& member = candidates[group[m]];
    SearchLargest(orientations, member.x * block, member.y * block, block, window, best);
  }
  const Place centre = best;
  // The second search reaches one block to each side of the best pixel, so the point may end up
  // outside the group's own blocks.
  SearchLargest(orientations, centre.x - block, centre.y - block, 2 * block + 1, window, best);
  return best;
}

NResult Append(NFRecord* pRecord, NInt kind, const Place& place, const RowImage& orientations,
               NInt directionRadius) {
  const auto x = static_cast<uint16_t>(place.x);
  const auto y = static_cast<uint16_t>(place.y);
  switch (kind) {
    case nfeskCore: {
      const NFCore core{x, y, NfeCoreDirection(orientations, place.x, place.y, directionRadius)};
      return N_LIST_ADD(pRecord->Cores, core);
    }
    case nfeskDoubleCore: {
      const NFDoubleCore doubleCore{x, y};
      return N_LIST_ADD(pRecord->DoubleCores, doubleCore);
    }
    // Stands for deltas only, because the caller has already dropped groups of kind nfeskOther.
    default: {
      const NFDelta delta{x, y, -1, -1, -1};
      return N_LIST_ADD(pRecord->Deltas, delta);
    }
  }
}

// Candidates lie two blocks inside the grid of the image, so that every
// window the location reads stays inside it.
bool InsideGrid(const NfeSingularPoint& point, const RowImage& orientations, NInt block) {
  const NLong columns = orientations.width / block;
  const NLong rows = orientations.height / block;
  // With blocks of 16, a candidate in column 2 starts at pixel 32; the second search goes back to
  // 16 and a window of 16 to pixel 0. On the far side the same two steps end at the grid's last
  // pixel.
  return point.x >= 2 && point.y >= 2 && point.x + 3 <= columns && point.y + 3 <= rows;
}

}  // namespace

NResult NfeGroupSingularPoints(const RowImage& orientations,
                               const NfeBlockedFeatures* pBlockedFeatures, NFRecord* pRecord,
                               const SingularPointSettings& settings) {
  N_CHECK_NOT_NULL(pBlockedFeatures);
  N_CHECK_NOT_NULL(pRecord);
  N_CHECK(CheckImage(orientations));
  // Up to here a failure leaves the record's lists as they were; later failures leave them emptied
  // or partly filled.
  if (settings.blockSize <= 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kBlockSizeIsZero);
  pRecord->Cores.Count = 0;
  pRecord->Deltas.Count = 0;
  pRecord->DoubleCores.Count = 0;
  const NfeSingularPoint* candidates = pBlockedFeatures->SingularPoints.Items;
  const NInt count = pBlockedFeatures->SingularPoints.Count;
  if (count <= 0) return N_OK;
  const NInt block = settings.blockSize;
  for (NInt i = 0; i < count; ++i) {
    if (!InsideGrid(candidates[i], orientations, block))
      return nbase::Fail(N_E_ARGUMENT, kCandidateOutsideGrid);
  }
  // A negative setting becomes 0, where each variation is 0 and the first pixel of the group's
  // first member wins.
  const NInt window = std::clamp(settings.curvatureWindow, 0, block);
  const NInt radius =
      std::clamp(settings.directionRadius, 0,
                 static_cast<NInt>(std::max(orientations.width, orientations.height)));

  nfeatures::Scratch<bool> taken;
  N_CHECK(nfeatures::AllocateScratch(NULong(count), taken, true));
  nfeatures::Scratch<NInt> group;
  N_CHECK(nfeatures::AllocateScratch(NULong(count), group));
  // Each round takes at least one candidate, since pointsLeft > 0 means one is still free; this
  // ends the loop and makes group[0] valid below.
  for (NInt pointsLeft = count; pointsLeft > 0;) {
    const NInt size = BuildGroup(candidates, count, taken.get(), group.get());
    pointsLeft -= size;
    const NInt kind = candidates[group[0]].kind;
    const bool oneKind = std::all_of(group.get(), group.get() + size,
                                     [&](NInt member) { return candidates[member].kind == kind; });
    // A core touching a double core or a delta drops the whole group, not just the odd member.
    if (kind == nfeskOther || !oneKind) continue;
    const Place place = Locate(orientations, candidates, group.get(), size, block, window);
    // Tested before Append narrows the coordinates to 16 bits.
    if (place.x > settings.maxX || place.y > settings.maxY) continue;
    N_CHECK(Append(pRecord, kind, place, orientations, radius));
  }
  return N_OK;
}

}  // namespace nfe
