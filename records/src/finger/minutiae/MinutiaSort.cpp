/*
 * Sorts a minutia set by turning each minutia into a key of two numbers and its old index, so that
 * one ascending sort serves both directions. A waiting neighbour rebuild runs first, then the keys
 * are built and sorted, and the minutiae are rewritten from a copy in key order. If the set has
 * neighbour lists, they move by the same keys and their references are renumbered through the
 * inverse map.
 */
#include <algorithm>

#include "finger/minutiae/MinutiaOrder.h"
#include "finger/neighbors/Neighbors.h"

namespace nrec {

namespace {

// The two low bits of an order are its direction, the remaining bits its criterion.
constexpr NUInt kDirectionMask = 3;
constexpr std::int64_t kLargestCoordinateKey = 0x7FFFFFFF;
constexpr std::int64_t kLargestByteKey = 255;

// The old index as last resort makes all keys of a set distinct, so std::sort, which is not stable
// by itself, still leaves ties in their previous order.
struct SortKey {
  std::int64_t first;
  std::int64_t second;
  NInt index;

  bool operator<(const SortKey& other) const {
    if (first != other.first) return first < other.first;
    if (second != other.second) return second < other.second;
    return index < other.index;
  }
};

bool IsKnownCriterion(NUInt criterion) {
  switch (criterion) {
    case NFMO_BY_X:
    case NFMO_BY_Y:
    case NFMO_BY_ANGLE:
    case NFMO_BY_DISTANCE_FROM_CENTER:
    case NFMO_BY_QUALITY:
    case NFMO_BY_TYPE:
      return true;
    default:
      return false;
  }
}

// Keys of a known criterion; descending keys count down from the largest
// value of their kind.
class KeyMaker {
 public:
  KeyMaker(const NList<NFMinutia>& minutiae, NUInt order)
      : criterion_(order & ~kDirectionMask),
        descending_((order & kDirectionMask) == NFMO_DESCENDING) {
    // The centre divides by the count, so the set must not be empty here; SortMinutiae returns
    // early for an empty one.
    if (criterion_ == NFMO_BY_DISTANCE_FROM_CENTER) {
      std::int64_t sumX = 0;
      std::int64_t sumY = 0;
      for (NInt i = 0; i < minutiae.Count; ++i) {
        sumX += minutiae.Items[i].X;
        sumY += minutiae.Items[i].Y;
      }
      centreX_ = RoundedMean(sumX, minutiae.Count);
      centreY_ = RoundedMean(sumY, minutiae.Count);
    }
  }

  SortKey operator()(const NFMinutia& m, NInt index) const {
    switch (criterion_) {
      case NFMO_BY_X:
        return {Coordinate(m.X), Coordinate(m.Y), index};
      case NFMO_BY_Y:
        return {Coordinate(m.Y), Coordinate(m.X), index};
      case NFMO_BY_ANGLE:
        return {Byte(m.Angle), Byte(m.Angle), index};
      // The squared distance orders like the distance itself and needs no root. With the centre at
      // (10, 10), a minutia at (13, 14) gets 9 + 16 = 25.
      case NFMO_BY_DISTANCE_FROM_CENTER: {
        const std::int64_t dx = m.X - centreX_;
        const std::int64_t dy = m.Y - centreY_;
        return {Coordinate(dx * dx + dy * dy), Byte(m.Angle), index};
      }
      case NFMO_BY_QUALITY:
        return {Byte(m.Quality), Byte(m.Quality), index};
      // In descending order only the angles within one type are reversed.
      default:  // NFMO_BY_TYPE: types always ascending
        return {m.Type, Byte(m.Angle), index};
    }
  }

 private:
  std::int64_t Coordinate(std::int64_t key) const {
    return descending_ ? kLargestCoordinateKey - key : key;
  }
  // Descending, quality 200 becomes 55 and quality 100 becomes 155, so the ascending sort puts 200
  // first.
  std::int64_t Byte(std::int64_t key) const { return descending_ ? kLargestByteKey - key : key; }

  NUInt criterion_;
  bool descending_;
  NInt centreX_ = 0;
  NInt centreY_ = 0;
};

}  // namespace

bool IsRecordSortOrder(NUInt order) {
  const NUInt direction = order & kDirectionMask;
  return (direction == NFMO_ASCENDING || direction == NFMO_DESCENDING) &&
         IsKnownCriterion(order & ~kDirectionMask);
}

NResult SortMinutiae(NFSubRecord& subRecord, NUInt order, NInt* pMap) {
  const NInt count = subRecord.Minutiae.Count;
  // Nothing to order, and no centre to compute for an empty set.
  if (count == 0) return N_OK;
  if (!IsKnownCriterion(order & ~kDirectionMask)) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // Lists waiting for their rebuild after additions get it in the order the
  // minutiae had, as they would have had it at each addition: equal
  // distances go to the neighbour of lower position.
  N_CHECK(RunDeferredNeighborRebuild(subRecord));
  const bool withLists = subRecord.NeighborsRidgeCountsType != TypeOf(NFRidgeCountsType::None);
  const auto units = static_cast<std::uint64_t>(count);
  ScratchArray<SortKey> keys;
  ScratchArray<NFMinutia> minutiae;
  ScratchArray<NFMinutiaNeighborList> lists;
  ScratchArray<NInt> newPositions;
  // All scratch memory is obtained before any minutia moves, so a failed allocation cannot leave a
  // half-sorted set.
  N_CHECK(keys.Allocate(units));
  N_CHECK(minutiae.Allocate(units));
  if (withLists) {
    N_CHECK(lists.Allocate(units));
    N_CHECK(newPositions.Allocate(units));
  }

  const KeyMaker makeKey(subRecord.Minutiae, order);
  for (NInt i = 0; i < count; ++i) keys[i] = makeKey(subRecord.Minutiae.Items[i], i);
  std::sort(keys.Data(), keys.Data() + count);
  // The items are overwritten in key order, so they must be read from a copy.
  std::copy_n(subRecord.Minutiae.Items, count, minutiae.Data());
  for (NInt p = 0; p < count; ++p) subRecord.Minutiae.Items[p] = minutiae[keys[p].index];
  if (pMap != nullptr) {
    for (NInt p = 0; p < count; ++p) pMap[p] = keys[p].index;
  }
  if (withLists) {
    std::copy_n(subRecord.MinutiaeNeighbors.Items, count, lists.Data());
    for (NInt p = 0; p < count; ++p) {
      subRecord.MinutiaeNeighbors.Items[p] = lists[keys[p].index];
      // This is the inverse of the map in pMap: X values 30, 10, 20 sorted ascending give previous
      // indexes {1, 2, 0} and newPositions {2, 0, 1}.
      newPositions[keys[p].index] = p;
    }
    // References name minutiae by position, so without this step they would point at whichever
    // minutia now stands there.
    RenumberReferences(
        subRecord,
        [&newPositions, count](NInt position) {
          return position < count ? newPositions[position] : kEmptySlotIndex;
        },
        false);
  }
  return N_OK;
}

}  // namespace nrec
