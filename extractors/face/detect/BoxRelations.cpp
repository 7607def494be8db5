// The pairwise tests of the merge: nearness of two boxes and their overlap.
// Boxes may come from a caller, so coordinates are combined in 64 bits and
// no width or area is divided by before it is known to be positive.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "face/detect/DetectionMerge.h"

namespace {

// The double just below 0.67: widths of exactly 67 : 100 still pass.
constexpr double kMinWidthRatio = 0.6699999999999999;
constexpr double kNearShare = 0.33;
constexpr int kMaxRollDifference = 45;
constexpr double kMinOverlapShare = 0.45;

NLong AreaOf(const NleDetection& box) { return NLong{box.Width} * box.Height; }

// The shared length of [start1, start1 + length1) and [start2, start2 +
// length2), negative when they are apart.
NLong SharedLength(NInt start1, NInt length1, NInt start2, NInt length2) {
  return std::min(NLong{start1} + length1, NLong{start2} + length2) - std::max(start1, start2);
}

}  // namespace

NBool NleDetectionsAreNear(const NleDetection& a, const NleDetection& b) {
  if (a.Width <= 0 || b.Width <= 0) return 0;
  const double wa = a.Width, wb = b.Width;
  if (std::min(wa / wb, wb / wa) < kMinWidthRatio) return 0;
  const NLong margin = std::lround(kNearShare * std::max(a.Width, b.Width));
  return std::llabs(NLong{a.X} - b.X) <= margin && std::llabs(NLong{a.Y} - b.Y) <= margin;
}

NBool NleDetectionsAreNearInRoll(const NleDetection& a, const NleDetection& b) {
  // Rolls are degrees in -180..180; a caller's box may hold any 16-bit
  // value, so the difference is taken around the circle.
  int difference = std::abs(a.Roll - b.Roll) % 360;
  if (difference > 180) difference = 360 - difference;
  if (difference > kMaxRollDifference) return 0;
  return NleDetectionsAreNear(a, b);
}

NLong NleDetectionIntersection(const NleDetection& a, const NleDetection& b) {
  const NLong width = SharedLength(a.X, a.Width, b.X, b.Width);
  const NLong height = SharedLength(a.Y, a.Height, b.Y, b.Height);
  if (width < 0 || height < 0) return 0;
  return width * height;
}

NBool NleDetectionsOverlap(const NleDetection& a, const NleDetection& b) {
  const auto shareOf = [](double shared, NLong area) { return area > 0 ? shared / area : 0.0; };
  const double shared = static_cast<double>(NleDetectionIntersection(a, b));
  return std::max(shareOf(shared, AreaOf(a)), shareOf(shared, AreaOf(b))) >= kMinOverlapShare;
}
