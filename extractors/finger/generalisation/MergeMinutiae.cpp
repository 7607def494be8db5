/*
 * Averages each cluster of matching minutiae into one minutia of the result. The clusters come
 * from NfeBuildClusters; each valid one has its members moved into the base's frame and summed,
 * and must then pass a check on its size and on its mean position. A cluster that fails is skipped
 * without an error, while a failed list call ends the loop and is returned. Minutiae, neighbour
 * lists and member arrays are appended together, so one index means the same minutia in all three.
 */
#include "finger/generalisation/MergeMinutiae.h"

#include <algorithm>
#include <cstdlib>

#include "finger/geometry/AngleTables.h"

namespace nfe {

namespace {

constexpr std::int64_t kMaxPalmCoordinate = 16383;
constexpr std::int64_t kMaxFingerCoordinate = 2047;
constexpr std::int64_t kStoredResolution = 500;
// Half of 1 << kFixedShift, added before the shift so that it rounds to the nearest integer
// instead of down.
constexpr NInt kHalfUnit = 8192;
constexpr int kFixedShift = 14;
constexpr NInt kEmptyRidgeCount = 255;

// Directions are summed as sines and cosines because angles wrap at 256: the mean of 250 and 6 has
// to be 0, not 128.
struct MemberSums {
  std::int64_t count = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t sine = 0;
  std::int64_t cosine = 0;
  std::int64_t quality = 0;
  std::int64_t curvature = 0;
  std::int64_t g = 0;
  // Members of type 1, 2, 3 and of any other type.
  std::int64_t types[4] = {};
};

// Rounds halves up for sums from 0 on: 7 over 2 gives (2 + 14) / 4 = 4. The count must not be 0.
std::int64_t RoundedMean(std::int64_t sum, std::int64_t count) {
  return (count + 2 * sum) / (2 * count);
}

// A member's position and direction in the base's frame: turned by the
// alignment's rotation about its centre, then shifted. Positions stay in 64
// bits: a bad alignment may carry them outside the record.
struct Placed {
  std::int64_t x;
  std::int64_t y;
  NByte angle;
};

Placed InBaseFrame(const NFMinutia& minutia, const NfmSubRecordMatch& alignment,
                   const AngleTables& tables) {
  // The tables are read at the negated rotation, and the signs below match that. A rotation of 64
  // reads entry 192; the modulo brings rotation 0 back to entry 0 instead of 256.
  const NInt turn = (256 - alignment.Rotation) % 256;
  const std::int64_t c = tables.cosine[turn];
  const std::int64_t s = tables.sine[turn];
  const std::int64_t dx = minutia.X - std::int64_t{alignment.CenterX};
  const std::int64_t dy = minutia.Y - std::int64_t{alignment.CenterY};
  return {
      ((dx * c + dy * s + kHalfUnit) >> kFixedShift) + alignment.TranslationX + alignment.CenterX,
      ((dy * c - dx * s + kHalfUnit) >> kFixedShift) + alignment.TranslationY + alignment.CenterY,
      static_cast<NByte>((minutia.Angle + alignment.Rotation) % 256)};
}

void Add(MemberSums& sums, const Placed& placed, const NFMinutia& m, const AngleTables& tables) {
  ++sums.count;
  sums.x += placed.x;
  sums.y += placed.y;
  sums.sine += tables.sine[placed.angle];
  sums.cosine += tables.cosine[placed.angle];
  sums.quality += m.Quality;
  sums.curvature += m.Curvature;
  sums.g += m.G;
  ++sums.types[m.Type >= 1 && m.Type <= 3 ? m.Type - 1 : 3];
}

// The mean direction of the members from their summed sines and cosines.
NByte MeanDirection(std::int64_t s1, std::int64_t c1, const AngleTables& tables) {
  std::int64_t p = std::llabs(s1);
  std::int64_t q = std::llabs(c1);
  const std::int64_t largest = std::max(p, q);
  // The table takes indexes up to 255, so larger sums are scaled until the larger one is 255,
  // which keeps their ratio. Sums of 30000 and -10000 become 255 and 85.
  if (largest > 255) {
    p = (510 * p + largest) / (2 * largest);
    q = (510 * q + largest) / (2 * largest);
  }
  const NInt t = tables.direction[p][q];
  NInt direction = 0;
  // The table covers one quadrant and the signs choose which one is meant. A result of 256 wraps
  // to 0 in the mask below.
  if (c1 > 0) {
    direction = s1 >= 0 ? t : 256 - t;
  } else {
    direction = s1 > 0 ? 128 - t : t + 128;
  }
  return static_cast<NByte>(direction & 0xFF);
}

NInt MergedType(const MemberSums& sums) {
  const std::int64_t largest = std::max({sums.types[0], sums.types[1], sums.types[2]});
  // Types outside 1 to 3 win a tie against the others, and among 1 to 3 the higher number wins:
  // two members of type 1 and two of type 2 give 2.
  if (largest <= sums.types[3]) return 0;
  if (sums.types[2] == largest) return 3;
  if (sums.types[1] == largest) return 2;
  return 1;
}

bool InsideRecord(const MergeInputs& inputs, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0) return false;
  if (inputs.isPalm) return x <= kMaxPalmCoordinate && y <= kMaxPalmCoordinate;
  if (x > kMaxFingerCoordinate || y > kMaxFingerCoordinate) return false;
  // Converts from 500 units per inch to the image's own resolution before comparing with its size.
  // At 250 per inch, x = 1000 becomes column 500 and needs a width of at least 501.
  return (x * inputs.horzResolution + 250) / kStoredResolution < inputs.width &&
         (y * inputs.vertResolution + 250) / kStoredResolution < inputs.height;
}

// The sums of a cluster's members; false when a member lies outside its
// subrecord.
bool SumMembers(const MergeInputs& inputs, const MemberArray& members, MemberSums& sums) {
  const AngleTables& tables = NfeAngleTables();
  for (NInt r = 0; r < inputs.pairs.recordCount; ++r) {
    const NInt index = members.index[r];
    if (index == kNoMember) continue;
    const NFSubRecord& subRecord = *inputs.subRecords[r];
    if (index < 0 || index >= subRecord.Minutiae.Count) return false;
    const NFMinutia& minutia = subRecord.Minutiae.Items[index];
    if (r == inputs.base) {
      Add(sums, {minutia.X, minutia.Y, minutia.Angle}, minutia, tables);
      continue;
    }
    // A member may have joined through a third record, but only the base's own match with record r
    // tells how to move it. Without that match the whole cluster is given up.
    const NfmSubRecordMatch* alignment = inputs.pairs.blocks[inputs.base][r];
    if (alignment == nullptr) return false;
    Add(sums, InBaseFrame(minutia, *alignment, tables), minutia, tables);
  }
  return true;
}

NFMinutiaNeighborList EmptyNeighbors() {
  NFMinutiaNeighborList list{};
  for (NFMinutiaNeighbor& neighbor : list.Neighbors) neighbor = {-1, kEmptyRidgeCount};
  return list;
}

}  // namespace

NResult NfeMergeMinutiae(const MergeInputs& inputs, NFSubRecord* pSubRecord,
                         NList<MemberArray>* minutiaeIndices) {
  const NFSubRecord& base = *inputs.subRecords[inputs.base];
  pSubRecord->G = base.G;
  NInt minutiaCounts[kMaxGeneralizedRecords] = {};
  for (NInt r = 0; r < inputs.pairs.recordCount; ++r) {
    minutiaCounts[r] = inputs.subRecords[r]->Minutiae.Count;
  }
  NList<NfeMinutiaCluster> clusters{};
  clusters.MaxCapacity = INT32_MAX;
  clusters.GrowthDelta = -2;
  NResult result = nbase::ListInit(clusters);
  // Failures are carried in result rather than returned at once, because the cluster list has to
  // be freed at the end.
  if (NSucceeded(result)) {
    result = NfeBuildClusters(inputs.pairs, inputs.base, minutiaCounts, clusters);
  }
  const AngleTables& tables = NfeAngleTables();
  const NFMinutiaNeighborList empty = EmptyNeighbors();
  for (NInt c = 0; c < clusters.Count && NSucceeded(result); ++c) {
    const NfeMinutiaCluster& cluster = clusters.Items[c];
    if (!cluster.valid) continue;
    MemberSums sums;
    if (!SumMembers(inputs, cluster.members, sums)) continue;
    // Three records need 2 members, four need 3 and ten need 7. An empty cluster also stops here,
    // before the means divide by its count.
    if (3 * sums.count < 2 * inputs.pairs.recordCount) continue;
    const std::int64_t x = RoundedMean(sums.x, sums.count);
    const std::int64_t y = RoundedMean(sums.y, sums.count);
    // Tested on the mean, so a single member may lie outside. Passing also means that both
    // coordinates fit the 16-bit fields.
    if (!InsideRecord(inputs, x, y)) continue;
    NFMinutia merged{};
    merged.X = static_cast<std::uint16_t>(x);
    merged.Y = static_cast<std::uint16_t>(y);
    merged.Type = MergedType(sums);
    merged.Angle = MeanDirection(sums.sine, sums.cosine, tables);
    merged.Quality = static_cast<NByte>(RoundedMean(sums.quality, sums.count));
    merged.Curvature = static_cast<NByte>(RoundedMean(sums.curvature, sums.count));
    merged.G = static_cast<NByte>(RoundedMean(sums.g, sums.count));
    result = nbase::ListAdd(pSubRecord->Minutiae, merged,
                            N_LIST_EXPRESSION((pSubRecord->Minutiae).Count));
    if (NSucceeded(result)) {
      result = nbase::ListAdd(pSubRecord->MinutiaeNeighbors, empty,
                              N_LIST_EXPRESSION((pSubRecord->MinutiaeNeighbors).Count));
    }
    if (NSucceeded(result)) {
      result = nbase::ListAdd(*minutiaeIndices, cluster.members,
                              N_LIST_EXPRESSION((*minutiaeIndices).Count));
    }
  }
  nbase::ListFree(clusters);
  return result;
}

}  // namespace nfe
