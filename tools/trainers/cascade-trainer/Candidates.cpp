/*
 * Draws random feature geometries, turns those that fit the base window into integral-image
 * offsets, and evaluates them on training windows. RandomCandidates proposes geometries and
 * MakeCandidate accepts or refuses them. FeatureValue then relies on the corner layout and
 * non-zero areas that MakeCandidate established, so it checks neither again.
 */
#include "cascade-trainer/Candidates.h"

#include <iterator>
#include <set>
#include <tuple>

#include "face/detect/cascade/FeatureShapes.h"

namespace cascadetrain {

namespace {

constexpr NByte kTypes[] = {20, 21, 30, 31, 40, 50, 122, 123, 132, 133, 134, 135, 141, 142};

// The sizes a type reads: the enclosing types read s1 .. s4 (s6 for the
// surround), the disjoint ones up to s6.
int SizeCount(NByte type) {
  switch (type) {
    case 20:
    case 21:
      return 3;
    case 30:
    case 31:
    case 40:
      return 4;
    case 122:
    case 123:
      return 5;
    default:
      return 6;
  }
}

// Block sizes start at 1; gaps and margins may be 0. The surround type's
// margins are s1, s3, s4 and s6; every disjoint type's blocks are s1 x s2.
bool IsBlockSize(NByte type, int k) {
  // k counts from 0, so for type 50 the block sizes are s2 and s5.
  if (type == 50) return k == 1 || k == 4;
  return type < nle::kFirstDisjointType || k < 2;
}

NByte RandomSize(SeededRandom& random, NByte type, int k) {
  constexpr std::uint64_t kLargestBlock = 16;
  constexpr std::uint64_t kLargestGap = 8;
  // Blocks come out as 1 to 16, gaps and margins as 0 to 8.
  return static_cast<NByte>(IsBlockSize(type, k) ? 1 + random.Below(kLargestBlock)
                                                 : random.Below(kLargestGap + 1));
}

using Geometry = std::tuple<NByte, NByte, NByte, NByte, NByte, NByte, NByte, NByte, NByte>;

Geometry GeometryOf(const NleCalcFeature& calc) {
  return {calc.Type,     calc.X,        calc.Y,        calc.Sizes[0], calc.Sizes[1],
          calc.Sizes[2], calc.Sizes[3], calc.Sizes[4], calc.Sizes[5]};
}

}  // namespace

bool MakeCandidate(const NleCalcFeature& calc, Candidate& candidate) {
  const nle::FeatureShape* shape = nle::FindFeatureShape(calc.Type);
  if (shape == nullptr) return false;
  const nle::PlacedFeature placed = nle::PlaceFeature(*shape, calc, 1.0);
  // Both areas later serve as divisors in FeatureValue, so neither may be 0. This test leaves the
  // output untouched, while a refusal in the loop below leaves it partly filled.
  if (placed.areaA <= 0 || placed.areaB <= 0) return false;
  candidate = Candidate{};
  candidate.calc = calc;
  candidate.cornerCount = shape->CornerCount();
  candidate.areaA = static_cast<NInt>(placed.areaA);
  candidate.areaB = static_cast<NInt>(placed.areaB);
  for (int r = 0; r < placed.rectangleCount; ++r) {
    const nle::PlacedRectangle& rectangle = placed.rectangles[r];
    if (rectangle.width <= 0 || rectangle.height <= 0 ||
        rectangle.x + rectangle.width > kWindowSize ||
        rectangle.y + rectangle.height > kWindowSize) {
      return false;
    }
    // A corner offset is y * kIntegralStride + x, and the bottom and right edges are exclusive. A
    // rectangle at x 2, y 3, 4 wide and 5 high thus reads columns 2 and 6 of rows 3 and 8.
    const NLong top = rectangle.y * kIntegralStride;
    const NLong bottom = (rectangle.y + rectangle.height) * kIntegralStride;
    NInt* corners = candidate.corners + 4 * r;
    corners[0] = static_cast<NInt>(top + rectangle.x);
    corners[1] = static_cast<NInt>(top + rectangle.x + rectangle.width);
    corners[2] = static_cast<NInt>(bottom + rectangle.x);
    corners[3] = static_cast<NInt>(bottom + rectangle.x + rectangle.width);
  }
  return true;
}

std::vector<Candidate> RandomCandidates(SeededRandom& random, std::size_t count) {
  std::vector<Candidate> candidates;
  candidates.reserve(count);
  std::set<Geometry> seen;
  // The loop ends only at count, so count must not exceed the distinct geometries that fit. The
  // order of the draws (type, sizes, X, Y) is part of what makes a pool repeatable from its seed.
  while (candidates.size() < count) {
    NleCalcFeature calc{};
    calc.Type = kTypes[random.Below(std::size(kTypes))];
    for (int k = 0; k < SizeCount(calc.Type); ++k) calc.Sizes[k] = RandomSize(random, calc.Type, k);
    calc.X = static_cast<NByte>(random.Below(kWindowSize));
    calc.Y = static_cast<NByte>(random.Below(kWindowSize));
    Candidate candidate;
    // Sizes the type does not read stay 0 from the initialisation, so equal features compare equal
    // in the set.
    if (MakeCandidate(calc, candidate) && seen.insert(GeometryOf(calc)).second) {
      candidates.push_back(candidate);
    }
  }
  return candidates;
}

NInt FeatureValue(const Candidate& candidate, const TrainingWindow& window) {
  const NleIntegralEntry* p = window.integral.data();
  const NInt* q = candidate.corners;
  auto sum = [p](const NInt* c) { return p[c[0]] - p[c[1]] - p[c[2]] + p[c[3]]; };
  NUInt positive = sum(q);
  NUInt negative = sum(q + 4);
  if (candidate.cornerCount > 8) negative += sum(q + 8);
  // In the enclosing types the first rectangle contains the negative ones, whose sum must come
  // off. In the disjoint types a fourth rectangle, if present, adds to the positive region.
  if (candidate.calc.Type < nle::kFirstDisjointType) {
    positive -= negative;
  } else if (candidate.cornerCount > 12) {
    positive += sum(q + 12);
  }
  // Each mean is truncated before the subtraction: 100 / 7 - 50 / 4 gives 14 - 12 = 2.
  return static_cast<NInt>(positive) / candidate.areaA -
         static_cast<NInt>(negative) / candidate.areaB;
}

}  // namespace cascadetrain
