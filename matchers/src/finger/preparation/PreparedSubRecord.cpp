/*
 * Turns a subrecord into the form that matching reads: neighbour features and an index for each
 * minutia, type groups when sorting is asked for, and round parts when a radius is given. A
 * PreparedSubRecord is initialized once, then filled by PrepareSubRecord as often as needed,
 * reusing its buffers. Preparation changes the subrecord itself, since it may sort the minutiae
 * and wipe ridge counts and quality. The result points to the subrecord, which must outlive its
 * use.
 */
#include "finger/preparation/PreparedSubRecord.h"

#include <algorithm>
#include <numeric>

#include "finger/ContainerGrowth.h"

namespace nmatch::finger {

namespace {

constexpr NInt kMaxMinutiae = NFR_MAX_PALM_MINUTIA_COUNT;
constexpr NUInt kFeatureAlignment = alignof(NeighborFeatures);
constexpr NInt kUnknownQuality = 255;
constexpr NInt kEmptySlot = -1;

template <typename T>
void InitBuffer(NBuffer<T>& buffer, NUInt alignment) {
  buffer = {static_cast<NUInt>(kMaxMinutiae), kGrowByHalf, 0, alignment, nullptr};
}

// Types outside 0 to 3 are taken as unknown.
int16_t TypeOf(const NFMinutia& minutia) {
  return static_cast<int16_t>(minutia.Type >= 0 && minutia.Type < kMinutiaTypeCount ? minutia.Type
                                                                                    : 0);
}

// The slot words carry the neighbour's position (bits 0 to 15), distance
// (16 to 23) and direction difference (24 to 31).
NeighborFeatures FeaturesOf(const NFSubRecord& subRecord, NInt minutia, NInt slotCount) {
  NeighborFeatures features{};
  if (minutia >= subRecord.MinutiaeNeighbors.Count) return features;
  const NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[minutia];
  const NInt used = std::min(list.Count, slotCount);
  for (NInt s = 0; s < used; ++s) {
    const NFMinutiaNeighbor& slot = list.Neighbors[s];
    // Tested before decoding, because the bits of -1 would read as position 65535 and distance
    // 255.
    if (slot.Index == kEmptySlot) continue;
    // Unsigned, so that the shift by 24 gives 0 to 255 and no negative angle. The word 0x40200005
    // holds position 5, distance 32 and direction difference 64, a quarter turn.
    const auto word = static_cast<NUInt>(slot.Index);
    const NInt position = static_cast<NInt>(word & 0xFFFF);
    // The type below is read at this position, so a neighbour beyond the minutiae is left absent.
    if (position >= subRecord.Minutiae.Count) continue;
    features.distance[s] = static_cast<int16_t>((word >> 16) & 0xFF);
    features.angle[s] = static_cast<int16_t>(word >> 24);
    features.ridgeCount[s] = static_cast<int16_t>(slot.RidgeCount & 0xFF);
    features.type[s] = TypeOf(subRecord.Minutiae.Items[position]);
    features.present[s] = -1;
  }
  return features;
}

void ForgetRidgeCounts(NFSubRecord& subRecord) {
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    for (NFMinutiaNeighbor& slot : subRecord.MinutiaeNeighbors.Items[i].Neighbors) {
      slot.RidgeCount = kUnknownRidgeCount;
    }
  }
}

// The minutiae are sorted by type, then direction.
void BuildTypeGroups(const NFSubRecord& subRecord, TypeGroup (&groups)[kMinutiaTypeCount]) {
  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  const NInt count = subRecord.Minutiae.Count;
  NInt i = 0;
  // i only moves forward, so one pass over the sorted minutiae fills all groups. atOrAbove[d] is
  // the first index in the group whose angle is at least d: with angles 10, 10 and 40 from index 5
  // on, entry 10 is 5, entry 11 is 7 and entry 41 is 8, the group's end. An empty group has first
  // equal to end.
  for (NInt type = 0; type < kMinutiaTypeCount; ++type) {
    TypeGroup& group = groups[type];
    group.first = i;
    for (NInt direction = 0; direction < kDirectionCount; ++direction) {
      while (i < count && TypeOf(minutiae[i]) == type && minutiae[i].Angle < direction) ++i;
      group.atOrAbove[direction] = i;
    }
    while (i < count && TypeOf(minutiae[i]) == type) ++i;
    group.end = i;
    group.atOrAbove[kDirectionCount] = i;
  }
}

}  // namespace

void InitPreparedSubRecord(PreparedSubRecord& prepared) {
  prepared = {};
  InitBuffer(prepared.features, kFeatureAlignment);
  InitBuffer(prepared.storedIndexes, 0);
  InitMinutiaeParts(prepared.parts);
}

NResult ReservePreparedSubRecord(PreparedSubRecord& prepared, NInt capacity) {
  const auto units = static_cast<NULong>(capacity);
  N_CHECK(nbase::BufferEnsureLength(prepared.features, 0, units));
  N_CHECK(nbase::BufferEnsureLength(prepared.storedIndexes, 0, units));
  return N_OK;
}

void FreePreparedSubRecord(PreparedSubRecord& prepared) {
  nbase::BufferFree(prepared.features);
  nbase::BufferFree(prepared.storedIndexes);
  FreeMinutiaeParts(prepared.parts);
  prepared.subRecord = nullptr;
  prepared.count = 0;
}

NResult PrepareSubRecord(NFSubRecord& subRecord, const PreparationRules& rules,
                         PreparedSubRecord& prepared) {
  // Cleared first and set again only after the last step that can fail, so a failed preparation
  // leaves count 0 and no subrecord.
  prepared.subRecord = nullptr;
  prepared.count = 0;
  N_CHECK(NFSubRecordUpdate(&subRecord.header));
  if (!rules.keepRidgeCounts) ForgetRidgeCounts(subRecord);
  if (!rules.keepQuality) subRecord.G = kUnknownQuality;
  const NInt count = subRecord.Minutiae.Count;
  N_CHECK(ReservePreparedSubRecord(prepared, count));
  NInt* storedIndexes = prepared.storedIndexes.Data;
  if (rules.sortByType) {
    // Has to precede the features, which are stored by the minutia's place after sorting. The
    // groups are filled only on this branch, as they rely on the order by type and direction.
    N_CHECK(NFSubRecordSortMinutiae(&subRecord.header, NFMO_BY_TYPE, storedIndexes));
    BuildTypeGroups(subRecord, prepared.groups);
  } else {
    // Without sorting each minutia keeps its place, so the indexes map to themselves: 0, 1, 2 and
    // so on.
    std::iota(storedIndexes, storedIndexes + count, 0);
  }
  for (NInt i = 0; i < count; ++i) {
    prepared.features.Data[i] = FeaturesOf(subRecord, i, rules.slotCount);
  }
  // Building the parts divides by the radius, so 0 has to mean that none are built.
  if (rules.partRadius > 0)
    N_CHECK(BuildMinutiaeParts(subRecord, rules.partRadius, prepared.parts));
  prepared.subRecord = &subRecord;
  prepared.count = count;
  return N_OK;
}

}  // namespace nmatch::finger
