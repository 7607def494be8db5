// The weights of the contour energy's terms, which its gradient must share
// for the fit to climb the score it reports.
#pragma once

namespace nee {

inline constexpr double kOuterSmoothness = 6.0;
inline constexpr double kInnerSmoothness = 8.0;
// The inner and outer scores' weights: the pupil edge is the sharper one.
inline constexpr double kInnerWeight = 0.5;
inline constexpr double kOuterWeight = 0.25;

}  // namespace nee
