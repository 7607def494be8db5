// How the multi-modal matcher weighs its modalities: the fusion factor of
// the probe's mix of modalities, and the face score's share of the sum.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "NDefs.h"

namespace nmatch {

// The factor of a probe with modalityCount modalities, of which faces and
// irises may be two, holding fingerRecordCount finger records. One of faces
// and irises takes row A, both row B, indexed by the finger record count
// (10 or more alike). A single modality, and fingers with palms alone, for
// which there is no row, are weighed 1000.
constexpr NInt MultiFusionFactor(bool faces, bool irises, NInt fingerRecordCount,
                                 NInt modalityCount) {
  constexpr NInt kRowA[] = {1000, 1430, 1370, 1320, 1320, 1260, 1260, 1260, 1260, 1250, 1250};
  constexpr NInt kRowB[] = {1520, 1900, 1800, 1740, 1740, 1680, 1680, 1680, 1680, 1650, 1650};
  constexpr NInt kLastIndex = 10;
  if (modalityCount <= 1 || (!faces && !irises)) return 1000;
  const NInt index = std::clamp(fingerRecordCount, 0, kLastIndex);
  return faces && irises ? kRowB[index] : kRowA[index];
}

// A face score x (0 to 1) mapped onto the integer scale of the other
// modalities: (x - b) x k rounded, never below 0, and at most the int32 range
// however large k is set.
inline NLong FaceShare(double x, double b, double k) {
  const double share = std::max(0.0, (x - b) * k) + 0.5;
  return static_cast<NLong>(std::trunc(std::min(share, double{std::numeric_limits<NInt>::max()})));
}

}  // namespace nmatch
