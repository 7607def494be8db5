/*
 * Measures quality and curvature of a minutia as averages over a square window around it. Both
 * functions cut the window at the image border and divide by the pixels really covered, so
 * minutiae near an edge are not biased.
 */
#include "finger/minutiae/MinutiaAttributes.h"

#include <algorithm>
#include <cstdlib>

namespace nfe {

namespace {

struct Window {
  NInt left;
  NInt top;
  NInt right;
  NInt bottom;

  NLong Area() const { return NLong{right - left + 1} * (bottom - top + 1); }
};

Window ClippedWindow(const RowImage& image, NInt x, NInt y, NInt window) {
  // A negative window counts as 0, which leaves the single pixel (x, y).
  const NInt radius = std::clamp(window, 0, 65535);
  return {std::max(0, x - radius), std::max(0, y - radius),
          static_cast<NInt>(std::min<NLong>(NLong{x} + radius, image.width - 1)),
          static_cast<NInt>(std::min<NLong>(NLong{y} + radius, image.height - 1))};
}

}  // namespace

NByte NfeMinutiaQuality(const RowImage& quality, NInt x, NInt y, NInt window) {
  const Window w = ClippedWindow(quality, x, y, window);
  NLong sum = 0;
  for (NInt j = w.top; j <= w.bottom; ++j) {
    const NByte* row = quality.Row(static_cast<NUInt>(j));
    for (NInt i = w.left; i <= w.right; ++i) sum += row[i];
  }
  const NLong n = w.Area();
  // This is 100 * mean / 255 rounded to nearest: a mean of 128 gives 50 and 255 gives 100. A
  // result of 0 is raised to 1 below.
  const NLong value = (200 * sum + 255 * n) / (510 * n);
  return static_cast<NByte>(std::max<NLong>(value, 1));
}

NByte NfeMinutiaCurvature(const RowImage& orientations, NInt x, NInt y, NInt window) {
  const NInt centre = orientations.Row(static_cast<NUInt>(y))[x] & 127;
  const Window w = ClippedWindow(orientations, x, y, window);
  NLong sum = 0;
  for (NInt j = w.top; j <= w.bottom; ++j) {
    const NByte* row = orientations.Row(static_cast<NUInt>(j));
    for (NInt i = w.left; i <= w.right; ++i) {
      const NInt e = std::abs((row[i] & 127) - centre);
      // Orientations repeat after 128 units, so the difference is taken the short way round: 2 and
      // 126 are 4 apart, not 124. It is 64 at most, which keeps the result within 255.
      sum += std::min(e, 128 - e);
    }
  }
  return static_cast<NByte>(255 * sum / (64 * w.Area()));
}

}  // namespace nfe
