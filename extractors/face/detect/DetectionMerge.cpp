// Grouping near boxes and replacing each group by one box.
#include "face/detect/DetectionMerge.h"

#include <algorithm>
#include <cmath>

#include "common/ScratchBlock.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Weights of the merge with rolls: Score / 1024 = 45 weighs 1 and 75 weighs
// 101, that is confidence 40 to 100 at the interface.
constexpr double kWeightOrigin = 45 * 1024;
constexpr double kWeightSpan = 30 * 1024;
constexpr double kMinWeight = 1;
constexpr double kMaxWeight = 101;

// Groups as linked lists of members: group i starts at item i, next[m] is
// the member after m (-1 after the last), last[i] is the last member of
// group i, and size[i] its member count, 0 once it joined an earlier group.
// Joining appends the later group's members after the earlier group's, as
// a member matrix of n x n entries would hold them.
class Groups {
 public:
  NResult Init(NInt count) {
    N_CHECK(nfeatures::AllocateScratch(3 * NULong(count), block_));
    next_ = block_.get();
    last_ = next_ + count;
    size_ = last_ + count;
    for (NInt i = 0; i < count; ++i) {
      next_[i] = -1;
      last_[i] = i;
      size_[i] = 1;
    }
    return N_OK;
  }

  NInt Size(NInt group) const { return size_[group]; }
  NInt Next(NInt member) const { return next_[member]; }

  void Join(NInt group, NInt later) {
    next_[last_[group]] = later;
    last_[group] = last_[later];
    size_[group] += size_[later];
    size_[later] = 0;
  }

 private:
  nfeatures::Scratch<NInt> block_;
  NInt* next_ = nullptr;
  NInt* last_ = nullptr;
  NInt* size_ = nullptr;
};

using NearTest = NBool (*)(const NleDetection&, const NleDetection&);

bool GroupsAreNear(const NleDetection* items, const Groups& groups, NInt i, NInt j,
                   NearTest near) {
  for (NInt a = i; a >= 0; a = groups.Next(a)) {
    for (NInt b = j; b >= 0; b = groups.Next(b)) {
      if (near(items[a], items[b])) return true;
    }
  }
  return false;
}

// Joins groups until a pass over all pairs joins none, so that groups are
// the transitive closure of the test.
void JoinNearGroups(const NleDetection* items, NInt count, NearTest near, Groups& groups) {
  for (bool joined = true; joined;) {
    joined = false;
    for (NInt i = 0; i < count; ++i) {
      if (groups.Size(i) == 0) continue;
      for (NInt j = i + 1; j < count; ++j) {
        if (groups.Size(j) == 0 || !GroupsAreNear(items, groups, i, j, near)) continue;
        groups.Join(i, j);
        joined = true;
      }
    }
  }
}

// The box of group first: the weighted mean of its members' boxes, in 64-bit
// sums, and their weighted circular mean roll. The weight is double, so that
// Scores below the weight origin clamp to 1 instead of wrapping.
NleDetection MergedBox(const NleDetection* items, const Groups& groups, NInt first,
                       bool withRoll) {
  NLong sumX = 0, sumY = 0, sumWidth = 0, sumHeight = 0, sumWeights = 0;
  double sumSin = 0, sumCos = 0, sumRollWeights = 0;
  NUInt score = 0;
  for (NInt m = first; m >= 0; m = groups.Next(m)) {
    const NleDetection& d = items[m];
    const double rollWeight =
        withRoll ? std::clamp((d.Score - kWeightOrigin) / kWeightSpan * 100 + 1, kMinWeight,
                              kMaxWeight)
                 : 1.0;
    const auto weight = static_cast<NLong>(std::floor(rollWeight + 0.5));
    sumX += weight * d.X;
    sumY += weight * d.Y;
    sumWidth += weight * d.Width;
    sumHeight += weight * d.Height;
    sumWeights += weight;
    const double roll = d.Roll / 180.0 * kPi;
    sumSin += rollWeight * std::sin(roll);
    sumCos += rollWeight * std::cos(roll);
    sumRollWeights += rollWeight;
    score = std::max(score, d.Score);
  }
  // atan2 lies in -pi..pi, so the rounded roll lies in -180..180.
  const double roll =
      std::atan2(sumSin / sumRollWeights, sumCos / sumRollWeights) / kPi * 180;
  // Means of 32-bit values fit 32 bits.
  return {static_cast<NInt>(sumX / sumWeights),
          static_cast<NInt>(sumY / sumWeights),
          static_cast<NInt>(sumWidth / sumWeights),
          static_cast<NInt>(sumHeight / sumWeights),
          0,
          0,
          static_cast<NShort>(std::round(roll)),
          score};
}

}  // namespace

NResult NleMergeDetections(const NList<NleDetection>* pIn, NList<NleDetection>* pOut,
                           NBool withRoll) {
  N_CHECK_NOT_NULL(pIn);
  N_CHECK_NOT_NULL(pOut);
  const NInt count = pIn->Count;
  if (count > 0) {
    const NleDetection* items = pIn->Items;
    Groups groups;
    N_CHECK(groups.Init(count));
    JoinNearGroups(items, count, withRoll ? NleDetectionsAreNearInRoll : NleDetectionsAreNear,
                   groups);
    for (NInt i = 0; i < count; ++i) {
      if (groups.Size(i) == 0) continue;
      const NleDetection box =
          groups.Size(i) == 1 ? items[i] : MergedBox(items, groups, i, withRoll != 0);
      N_CHECK(N_LIST_ADD(*pOut, box));
    }
  }
  if (withRoll) N_CHECK(NleSuppressOverlaps(pOut));
  return N_OK;
}

NResult NleSuppressOverlaps(NList<NleDetection>* pMerged) {
  N_CHECK_NOT_NULL(pMerged);
  NList<NleDetection>& merged = *pMerged;
  const NInt count = merged.Count;
  if (count < 2) return N_OK;
  nfeatures::Scratch<NByte> flagged;
  N_CHECK(nfeatures::AllocateScratch(count, flagged, true));
  NleDetection* items = merged.Items;
  for (NInt i = 0; i < count; ++i) {
    if (flagged[i]) continue;
    for (NInt j = i + 1; j < count; ++j) {
      if (flagged[j] || !NleDetectionsOverlap(items[j], items[i])) continue;
      if (items[j].Score < items[i].Score) {
        flagged[j] = 1;
      } else if (items[i].Score < items[j].Score) {
        flagged[i] = 1;
        break;
      }
    }
  }
  NInt kept = 0;
  for (NInt i = 0; i < count; ++i) {
    if (!flagged[i]) items[kept++] = items[i];
  }
  merged.Count = kept;
  return N_OK;
}
