#include "iris/IrisComparison.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace nmatch {

namespace {

// Columns 2 to 5 are never compared.
constexpr NInt kComparedColumns[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
constexpr NInt kComparedCount = std::size(kComparedColumns);

// The radial alignments of a coarse path, as radial offsets plus 1: up
// compares probe row k + 1 with gallery row k, down probe row k with
// gallery row k + 1.
enum RadialState : NInt { kUp, kLevel, kDown, kRadialStateCount };

constexpr NInt OffsetOf(NInt state) { return state - kLevel; }

// The fine stage's rotations around the coarse winner, and its refinement's
// radial offsets -2 to +2: five path states each.
constexpr NInt kPathStateCount = 5;
constexpr NInt kMiddleState = 2;

constexpr NLong kMinusInfinity = std::numeric_limits<NLong>::min();

// How far a column's equal bits lie above chance, squared: half of the
// small code's 128 bits of a column, half of the full code's 1024.
NLong SquaredExcess(NInt equalBits, NInt half) {
  return equalBits > half ? NLong{equalBits - half} * (equalBits - half) : 0;
}
NLong SmallColumnScore(NInt equalBits) { return SquaredExcess(equalBits, 64); }
NLong FullColumnScore(NInt equalBits) { return SquaredExcess(equalBits, 512); }

const NByte* SmallCopy(const IrisCodeCopies& copies, NInt i) {
  return copies.small + static_cast<std::size_t>(i) * kSmallCodeSize;
}
const NByte* FullCopy(const IrisCodeCopies& copies, NInt i) {
  return copies.full + static_cast<std::size_t>(i) * kFullCodeSize;
}

// The coarse winner: its rotation (small copy index), its value, and the
// radial offset of each compared column on its path (all 0 without paths).
struct CoarseResult {
  NLong value;
  NInt rotation;
  NInt offsets[kComparedCount];
};

NLong LevelSum(const NByte* probe, const NByte* gallery) {
  NLong sum = 0;
  for (const NInt column : kComparedColumns) {
    sum += SmallColumnScore(ColumnEqualBits(probe, gallery, kSmallCode, column, 0));
  }
  return sum;
}

// The best path through up, level and down. Up continues from up or level,
// level from any, down from level or down; ties go to the first state
// named in each order below.
NLong RadialPath(const NByte* probe, const NByte* gallery, NInt (&offsets)[kComparedCount]) {
  NLong value[kRadialStateCount] = {};
  NInt from[kComparedCount][kRadialStateCount];
  for (NInt j = 0; j < kComparedCount; ++j) {
    NInt& fromLevel = from[j][kLevel];
    fromLevel = kUp;
    if (value[kDown] > value[fromLevel]) fromLevel = kDown;
    if (value[kLevel] > value[fromLevel]) fromLevel = kLevel;
    from[j][kUp] = value[kUp] >= value[kLevel] ? kUp : kLevel;
    from[j][kDown] = value[kDown] >= value[kLevel] ? kDown : kLevel;
    NLong next[kRadialStateCount];
    for (NInt state = 0; state < kRadialStateCount; ++state) {
      const NInt equalBits =
          ColumnEqualBits(probe, gallery, kSmallCode, kComparedColumns[j], OffsetOf(state));
      next[state] = value[from[j][state]] + SmallColumnScore(equalBits);
    }
    std::copy(std::begin(next), std::end(next), std::begin(value));
  }
  NInt state = kDown;
  if (value[kLevel] > value[state]) state = kLevel;
  if (value[kUp] > value[state]) state = kUp;
  const NLong best = value[state];
  for (NInt j = kComparedCount - 1; j >= 0; --j) {
    offsets[j] = OffsetOf(state);
    state = from[j][state];
  }
  return best;
}

// Small copies 1 to 2H - 1 against the gallery; the first largest wins.
CoarseResult CoarseStage(const IrisCodeCopies& probe, NInt halfRange, const NByte* gallery,
                         bool pathMode) {
  CoarseResult best{-1, 0, {}};
  for (NInt rotation = 1; rotation <= 2 * halfRange - 1; ++rotation) {
    CoarseResult candidate{0, rotation, {}};
    const NByte* copy = SmallCopy(probe, rotation);
    candidate.value =
        pathMode ? RadialPath(copy, gallery, candidate.offsets) : LevelSum(copy, gallery);
    if (candidate.value > best.value) best = candidate;
  }
  return best;
}

// The state a path continues from into state s: the same, the lower or the
// higher one, the largest, ties in that order.
NInt Predecessor(const NLong (&value)[kPathStateCount], NInt s) {
  NInt best = s;
  if (s > 0 && value[s - 1] > value[best]) best = s - 1;
  if (s + 1 < kPathStateCount && value[s + 1] > value[best]) best = s + 1;
  return best;
}

// The largest final state, ties going to the middle candidate, then the
// first, second, fourth and fifth.
NInt FinalCandidate(const NLong (&value)[kPathStateCount]) {
  NInt best = kMiddleState;
  for (const NInt s : {0, 1, 3, 4}) {
    if (value[s] > value[best]) best = s;
  }
  return best;
}

// Each column keeps its rotation and takes the radial offset, within one of
// its starting offset, on the best path through the offsets -2 to +2.
NLong RefineOffsets(const NByte* const (&columnCopies)[kComparedCount], const NByte* gallery,
                    const NInt (&startOffsets)[kComparedCount]) {
  NLong value[kPathStateCount] = {};
  for (NInt j = 0; j < kComparedCount; ++j) {
    NLong next[kPathStateCount];
    for (NInt s = 0; s < kPathStateCount; ++s) {
      const NInt offset = s - kMiddleState;
      const NLong previous = value[Predecessor(value, s)];
      if (std::abs(offset - startOffsets[j]) > 1 || previous == kMinusInfinity) {
        next[s] = kMinusInfinity;
        continue;
      }
      next[s] = previous + FullColumnScore(ColumnEqualBits(columnCopies[j], gallery, kFullCode,
                                                           kComparedColumns[j], offset));
    }
    std::copy(std::begin(next), std::end(next), std::begin(value));
  }
  NLong best = value[0];
  for (const NLong v : value) best = std::max(best, v);
  return best;
}

// Full copies 2r - 1 to 2r + 3 around the coarse winner r, each column at
// its starting offset; the path sums equal bits, the result sums the
// column scores along it.
NLong FineStage(const IrisCodeCopies& probe, const NByte* gallery, const CoarseResult& coarse,
                const IrisSpeedPreset& preset) {
  const NByte* candidates[kPathStateCount];
  for (NInt q = 0; q < kPathStateCount; ++q) {
    candidates[q] = FullCopy(probe, 2 * coarse.rotation - 1 + q);
  }
  NInt equalBits[kComparedCount][kPathStateCount];
  NInt from[kComparedCount][kPathStateCount];
  NLong value[kPathStateCount] = {};
  for (NInt j = 0; j < kComparedCount; ++j) {
    NLong next[kPathStateCount];
    for (NInt q = 0; q < kPathStateCount; ++q) {
      equalBits[j][q] = ColumnEqualBits(candidates[q], gallery, kFullCode, kComparedColumns[j],
                                        coarse.offsets[j]);
      from[j][q] = Predecessor(value, q);
      next[q] = value[from[j][q]] + equalBits[j][q];
    }
    std::copy(std::begin(next), std::end(next), std::begin(value));
  }
  const NByte* columnCopies[kComparedCount];
  NLong result = 0;
  for (NInt j = kComparedCount - 1, q = FinalCandidate(value); j >= 0; q = from[j][q], --j) {
    columnCopies[j] = candidates[q];
    result += FullColumnScore(equalBits[j][q]);
  }
  if (result < preset.refineBar) return result;
  return RefineOffsets(columnCopies, gallery, coarse.offsets);
}

// The powers are taken in single precision, as are the constants and the
// arithmetic around them; std::lround rounds halves away from zero.
NInt CoarseScore(NLong value, bool normalised) {
  if (normalised) {
    return static_cast<NInt>(
        std::lround(std::pow(static_cast<float>(value), 1.3854f) / 1000.0f * 0.4531f - 8.4322f));
  }
  return static_cast<NInt>(std::trunc(std::sqrt(64.0 * static_cast<double>(value)) + 0.5));
}

NInt FineScore(NLong value, bool normalised) {
  if (normalised) {
    return static_cast<NInt>(
        std::lround(std::pow(static_cast<float>(value), 1.2892f) / 10000.0f * 0.1364f - 13.9254f));
  }
  return static_cast<NInt>(std::trunc(std::sqrt(static_cast<double>(value)) + 0.5));
}

}  // namespace

NInt CompareIrisCodes(const IrisCodeCopies& probe, NInt halfRange, const IrisCodeCopies& gallery,
                      const IrisSpeedPreset& preset, bool normalised) {
  const CoarseResult coarse = CoarseStage(probe, halfRange, gallery.small, preset.pathMode != 0);
  if (coarse.value <= preset.coarseBar) return CoarseScore(coarse.value, normalised);
  return FineScore(FineStage(probe, gallery.full, coarse, preset), normalised);
}

}  // namespace nmatch
