// The cluster centres of the face coder: for every point of a 9 x 9 grid,
// six typical jets of the face at that point. A jet is divided by the
// centre it correlates with best before its bits are taken, so the code
// records how the face differs from the nearest typical face there rather
// than the filter bank's own fall-off over scales.
//
// The tables are generated (tools/generators/cluster-tables,
// ClusterCenters.manifest); their scale is free, as the code depends only on
// ratios within a jet.
#pragma once

#include "NDefs.h"

inline constexpr NInt kNleClusterTableCount = 6;
inline constexpr NInt kNleClusterPointCount = 81;
// A norm followed by 8 scales x 16 orientations of magnitudes, as in a jet.
inline constexpr NInt kNleClusterJetLength = 129;

// Every norm is the square root of the sum of its point's squared
// magnitudes, and every magnitude is above 0.
extern const double NleClusterCenters[kNleClusterTableCount]
                                     [kNleClusterPointCount * kNleClusterJetLength];
