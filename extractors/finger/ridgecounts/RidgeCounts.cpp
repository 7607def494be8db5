#include "finger/ridgecounts/RidgeCounts.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "finger/minutiae/MinutiaLists.h"
#include "finger/ridgecounts/RidgeErasure.h"
#include "finger/ridgecounts/UncertainZones.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowImageStore.h"

namespace nfe {

namespace {

constexpr NInt kNotMeasured = -1;
constexpr NInt kSlots = NFR_MAX_MINUTIA_NEIGHBOR_COUNT;

// Erasure directions by minutia type: an ending has one ridge, a
// bifurcation three; other types none.
NInt DirectionsOf(NInt type) { return type == 1 ? 1 : type == 2 ? 3 : 0; }

// The first ridge pixel among a segment point and its 4-neighbours, in the
// order point, left, above, right, below.
bool RidgeAtOrBeside(const RowImage& work, NInt& x, NInt& y) {
  constexpr PixelOffset kOrder[] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  if (x >= 1 && y >= 1 && x + 1 < static_cast<NInt>(work.width) && y + 1 < static_cast<NInt>(work.height)) {
    // Inside, all five are read at once (bit k for kOrder[k]) and one branch
    // takes the first: the segment meets a ridge every few points, too
    // irregularly to predict.
    const NByte* above = work.Row(static_cast<NUInt>(y - 1));
    const NByte* row = work.Row(static_cast<NUInt>(y));
    const NByte* below = work.Row(static_cast<NUInt>(y + 1));
    const NUInt found = NUInt{IsRidge(row[x])} | NUInt{IsRidge(row[x - 1])} << 1 | NUInt{IsRidge(above[x])} << 2 |
                        NUInt{IsRidge(row[x + 1])} << 3 | NUInt{IsRidge(below[x])} << 4;
    if (found == 0) return false;
    const PixelOffset o = kOrder[std::countr_zero(found)];
    x += o.dx;
    y += o.dy;
    return true;
  }
  for (const PixelOffset o : kOrder) {
    const NInt px = x + o.dx;
    const NInt py = y + o.dy;
    if (px < 0 || py < 0 || px >= static_cast<NInt>(work.width) || py >= static_cast<NInt>(work.height)) continue;
    if (IsRidge(PixelAt(work, px, py))) {
      x = px;
      y = py;
      return true;
    }
  }
  return false;
}

class Counter {
 public:
  Counter(const RowImage& skeleton, const RowImage& work, const ErasureImage& erased,
          const RidgeCountSettings& settings, PixelTrail& trail)
      : skeleton_(skeleton), work_(work), erased_(erased), s_(settings), trail_(trail) {}

  // Ridges crossed from a to b plus one, or -1 where the segment meets an
  // uncertain zone; 0 for one place.
  NInt Measure(const NFMinutia& a, const NFMinutia& b) {
    if (a.X == b.X && a.Y == b.Y) return 0;
    if (!s_.allPairs) {
      CopySquare(skeleton_, work_, a.X, a.Y, s_.window);
      CopySquare(skeleton_, work_, b.X, b.Y, s_.window);
    }
    const NInt edge = std::clamp(s_.edge, 0, 65535);
    const PixelBox box{std::max(0, std::min<NInt>(a.X, b.X) - edge), std::max(0, std::min<NInt>(a.Y, b.Y) - edge),
                       std::min(static_cast<NInt>(work_.width) - 1, std::max<NInt>(a.X, b.X) + edge),
                       std::min(static_cast<NInt>(work_.height) - 1, std::max<NInt>(a.Y, b.Y) + edge)};
    NfeEraseRidge(erased_, a.X, a.Y, DirectionsOf(a.Type), box, trail_);
    NfeEraseRidge(erased_, b.X, b.Y, DirectionsOf(b.Type), box, trail_);
    const NInt ridges = WalkSegment(a.X, a.Y, b.X, b.Y, box);
    trail_.Restore(work_);
    if (!s_.allPairs) {
      MarkSquare(work_, a.X, a.Y, s_.window);
      MarkSquare(work_, b.X, b.Y, s_.window);
    }
    return ridges < 0 ? kNotMeasured : ridges + 1;
  }

 private:
  NInt WalkSegment(NInt x1, NInt y1, NInt x2, NInt y2, const PixelBox& box) {
    const NInt dx = x2 - x1;
    const NInt dy = y2 - y1;
    const bool alongX = std::abs(dx) > std::abs(dy);
    const NInt length = std::max(std::abs(dx), std::abs(dy));
    const NInt step = (alongX ? dx : dy) > 0 ? 1 : -1;
    NInt ridges = 0;
    for (NInt offset = 0; offset <= length; ++offset) {
      const NLong major = NLong{step} * offset;
      NInt x = static_cast<NInt>(alongX ? x1 + major : x1 + major * dx / dy);
      NInt y = static_cast<NInt>(alongX ? y1 + major * dy / dx : y1 + major);
      if (!s_.allPairs && PixelAt(work_, x, y) == kUncertain) return -1;
      if (!RidgeAtOrBeside(work_, x, y)) continue;
      NfeEraseRidge(erased_, x, y, 2, box, trail_);
      ++ridges;
    }
    return ridges;
  }

  const RowImage& skeleton_;
  const RowImage& work_;
  const ErasureImage& erased_;
  const RidgeCountSettings& s_;
  PixelTrail& trail_;
};

std::size_t SlotOf(NInt minutia, NInt slot) { return static_cast<std::size_t>(minutia) * kSlots + slot; }

// The measured count of slot i.s, or that of i measured from its neighbour
// j when that one is missing; -1 when neither exists.
NInt CountOf(const NFMinutiaNeighborList* records, const NInt* measured, NInt i, NInt slot) {
  const NInt j = records[i].Neighbors[slot].Index;
  const NInt direct = measured[SlotOf(i, slot)];
  if (direct != kNotMeasured) return direct;
  const NInt used = std::clamp(records[j].Count, 0, kSlots);
  for (NInt back = 0; back < used; ++back) {
    if (records[j].Neighbors[back].Index == i) return measured[SlotOf(j, back)];
  }
  return kNotMeasured;
}

}  // namespace

NResult NfeRidgeCounts(NFSubRecord& subRecord, const NFRecord& record, const RowImage& skeleton,
                       const RowImage& orientations, const RowImage& work, const RidgeCountSettings& settings) {
  N_CHECK(CheckSameSize(skeleton, orientations));
  N_CHECK(CheckSameSize(skeleton, work));
  N_CHECK(CheckWindow(settings.window));
  NFSubRecordSelectMinutiaeNeighbors(reinterpret_cast<HNFSubRecord>(&subRecord), record.RidgeCountsType);
  const NInt n = std::max(0, std::min(subRecord.Minutiae.Count, subRecord.MinutiaeNeighbors.Count));
  if (n == 0) return N_OK;
  // One count per neighbour slot instead of an n x n matrix: the reverse
  // lookup only ever asks for pairs that a slot names, and the memory then
  // grows with the minutiae, not with their square.
  nfeatures::Scratch<NInt> measured;
  N_CHECK(nfeatures::AllocateScratch(NULong{static_cast<NUInt>(n)} * kSlots, measured));
  std::fill_n(measured.get(), static_cast<std::size_t>(n) * kSlots, kNotMeasured);
  PixelTrail trail;
  const NULong pixels = NULong{skeleton.width} * skeleton.height;
  N_CHECK(trail.Allocate(pixels + 2 * (NULong{skeleton.width} + skeleton.height) + 16));
  // The traces need rows one stride apart; a work image whose rows lie
  // elsewhere is stood in for by a block of this count's own.
  RowImage counted = work;
  ErasureImage erased;
  RowImageStore ownWork;
  if (!erased.Bind(work)) {
    N_CHECK(ownWork.Allocate(work.width, work.height));
    counted = ownWork.Image();
    erased.Bind(counted);
  }
  N_CHECK(NfeBuildRidgeCountImage(skeleton, orientations, counted, settings.allPairs, settings.window));

  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  NFMinutiaNeighborList* records = subRecord.MinutiaeNeighbors.Items;
  Counter counter(skeleton, counted, erased, settings, trail);
  for (NInt i = 0; i < n; ++i) {
    const NInt used = std::clamp(records[i].Count, 0, kSlots);
    for (NInt slot = 0; slot < used; ++slot) {
      const NInt j = records[i].Neighbors[slot].Index;
      if (j < 0 || j >= n) continue;
      measured[SlotOf(i, slot)] = counter.Measure(minutiae[i], minutiae[j]);
    }
  }
  for (NInt i = 0; i < n; ++i) {
    const NInt used = std::clamp(records[i].Count, 0, kSlots);
    for (NInt slot = 0; slot < used; ++slot) {
      NFMinutiaNeighbor& neighbor = records[i].Neighbors[slot];
      const NInt count =
          neighbor.Index < 0 || neighbor.Index >= n ? kNotMeasured : CountOf(records, measured.get(), i, slot);
      neighbor.RidgeCount = count == kNotMeasured ? kNoRidgeCount : std::min(count, 254);
    }
  }
  return N_OK;
}

}  // namespace nfe
