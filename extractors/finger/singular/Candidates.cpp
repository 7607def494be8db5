/*
 * Scans the block grid for places where the orientation turns around a block. For each block it
 * reads two closed rings of neighbours, gets the index of each from NfeRingIndex, and keeps the
 * block when both turn in the same sense. The outer ring alone decides the kind.
 */
#include "finger/singular/Candidates.h"

#include "nbase/NCheck.h"
#include "finger/singular/RingIndex.h"

namespace nfe {

namespace {

struct Offset {
  int dx;
  int dy;
};

// Clockwise on screen from the upper left.
constexpr Offset kInnerRing[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                  {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
constexpr Offset kOuterRing[12] = {{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0},  {2, 1},
                                   {1, 2},   {0, 2},  {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}};

template <std::size_t N>
bool ReadRing(const RowImage& blocks, NUInt x, NUInt y, const Offset (&ring)[N], NByte* values) {
  for (std::size_t i = 0; i < N; ++i) {
    // A negative offset wraps in the unsigned sum and comes out right, as the caller keeps x and y
    // at 2 or more.
    values[i] = blocks.Row(y + ring[i].dy)[x + ring[i].dx];
    if ((values[i] & 0x80) != 0) return false;
  }
  return true;
}

NInt KindOf(NInt outerIndex) {
  switch (outerIndex) {
    case 1:
      return nfeskCore;
    case 2:
      return nfeskDoubleCore;
    case -1:
      return nfeskDelta;
    // Other turns, such as -2, are still listed, but with kind 0.
    default:
      return nfeskOther;
  }
}

}  // namespace

NResult NfeFindSingularCandidates(const RowImage& blocks, NfeBlockedFeatures* pBlockedFeatures) {
  N_CHECK_NOT_NULL(pBlockedFeatures);
  // Emptied before the size test, so a grid too small for a 5 x 5 neighbourhood leaves no old
  // candidates behind.
  pBlockedFeatures->SingularPoints.Count = 0;
  if (blocks.width <= 4 || blocks.height <= 4) return N_OK;
  N_CHECK_NOT_NULL(blocks.rows);
  // The outer ring reaches two blocks each way, so y + 2 must be a row: a height of 5 allows y = 2
  // alone.
  for (NUInt y = 2; y + 3 <= blocks.height; ++y) {
    for (NUInt x = 2; x + 3 <= blocks.width; ++x) {
      NByte inner[8];
      NByte outer[12];
      // The 20 blocks of the 5 x 5 neighbourhood without its centre and
      // corners are the two rings.
      if (!ReadRing(blocks, x, y, kInnerRing, inner) || !ReadRing(blocks, x, y, kOuterRing, outer))
        continue;
      const NInt outerIndex = NfeRingIndex(outer, 12);
      if (outerIndex == 0) continue;
      const NInt innerIndex = NfeRingIndex(inner, 8);
      // Equal indices, or at least turns in the same sense.
      if ((innerIndex > 0) != (outerIndex > 0) || innerIndex == 0) continue;
      const NfeSingularPoint point{static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                   KindOf(outerIndex)};
      N_CHECK(N_LIST_ADD(pBlockedFeatures->SingularPoints, point));
    }
  }
  return N_OK;
}

}  // namespace nfe
