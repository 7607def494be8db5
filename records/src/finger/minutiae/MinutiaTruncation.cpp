/*
 * Chooses which minutiae a set loses to come down to a maximum count, by quality or by distance
 * from the centre. Both choices only set flags by position, so indexes stay valid while choosing,
 * and RemoveMarkedMinutiae then takes all marked minutiae away in one pass.
 */
#include <algorithm>

#include "common/ScratchArray.h"
#include "finger/minutiae/MinutiaOrder.h"
#include "finger/minutiae/SubRecordOperations.h"

namespace nrec {

NResult TruncateMinutiaeByQuality(NFSubRecord& subRecord, NInt threshold, NInt maxCount) {
  const NInt count = subRecord.Minutiae.Count;
  if (count <= maxCount) return N_OK;
  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  ScratchArray<NInt> byQuality;
  ScratchArray<bool> removed;
  N_CHECK(byQuality.Allocate(static_cast<std::uint64_t>(count)));
  N_CHECK(removed.Allocate(static_cast<std::uint64_t>(count)));
  for (NInt i = 0; i < count; ++i) byQuality[i] = i;
  // Only indexes are sorted; the minutiae stay where they are.
  std::sort(byQuality.Data(), byQuality.Data() + count, [minutiae](NInt a, NInt b) {
    return minutiae[a].Quality != minutiae[b].Quality ? minutiae[a].Quality < minutiae[b].Quality
                                                      : a < b;
  });
  std::fill_n(removed.Data(), count, false);
  NInt taken = 0;
  // The threshold can stop this early: for qualities 50, 10, 80, 30, 20 with maxCount 3 and
  // threshold 15, only the 10 goes and four minutiae stay.
  while (taken < count - maxCount && minutiae[byQuality[taken]].Quality < threshold) {
    removed[byQuality[taken++]] = true;
  }
  return taken == 0 ? N_OK : RemoveMarkedMinutiae(subRecord, removed.Data());
}

NResult TruncateMinutiaeByDistance(NFSubRecord& subRecord, NInt maxCount) {
  const NInt count = subRecord.Minutiae.Count;
  if (count <= maxCount) return N_OK;
  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  ScratchArray<bool> removed;
  N_CHECK(removed.Allocate(static_cast<std::uint64_t>(count)));
  std::fill_n(removed.Data(), count, false);
  std::int64_t sumX = 0;
  std::int64_t sumY = 0;
  for (NInt i = 0; i < count; ++i) {
    sumX += minutiae[i].X;
    sumY += minutiae[i].Y;
  }
  // The sums cover the kept minutiae only, so the centre shifts after each removal. With maxCount
  // at least 0, kept is never below 1, as RoundedMean requires.
  for (NInt kept = count; kept > maxCount; --kept) {
    const NInt centreX = RoundedMean(sumX, kept);
    const NInt centreY = RoundedMean(sumY, kept);
    NInt farthest = -1;
    std::int64_t farthestDistance = -1;
    for (NInt i = 0; i < count; ++i) {
      if (removed[i]) continue;
      const std::int64_t dx = minutiae[i].X - centreX;
      const std::int64_t dy = minutiae[i].Y - centreY;
      // Starting from -1, the first kept minutia is taken even at distance 0, so farthest is a
      // real index after the loop.
      if (dx * dx + dy * dy > farthestDistance) {
        farthestDistance = dx * dx + dy * dy;
        farthest = i;
      }
    }
    removed[farthest] = true;
    sumX -= minutiae[farthest].X;
    sumY -= minutiae[farthest].Y;
  }
  return RemoveMarkedMinutiae(subRecord, removed.Data());
}

}  // namespace nrec
