// Hierarchical clustering of face records by Ward's minimum-variance method,
// and the cut of its merge tree into a number of groups.
#pragma once

#include "NDefs.h"

namespace nle {

// Clusters n items from their distance vector pDist: n (n - 1) / 2 distances
// in row-major order of the upper triangle, (0,1), (0,2), ..., (n-2,n-1).
// pMerge receives the n - 1 merges as three columns of n - 1 floats each:
// the smaller merged cluster id, the larger one, and the merge height.
// Items have ids 1..n; the cluster made by merge r (0-based) has id n + r + 1.
// Floating-point exceptions are masked for the duration of the call.
NResult NleWardLinkage(const float* pDist, NInt n, float* pMerge);

// Labels the n items of a merge table of tLength rows with groups 1..k by
// undoing its last k - 1 merges; pLabels receives one label per item.
NResult NleCutLinkage(const float* pMerge, NInt tLength, NInt n, NInt k, NInt* pLabels);

}  // namespace nle
