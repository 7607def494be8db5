// Jets turned into the bits of a face record's subrecord. Per point: one bit
// for every filter, set when its magnitude exceeds that of the next
// orientation of the same scale (cyclically), then one bit for every filter
// of the scales 0 .. S-3, set when its magnitude less its scale's mean
// exceeds the same for the scale two above. Bits fill each byte from its
// least significant bit; every point starts on a new byte.
#pragma once

#include "NDefs.h"
#include "face/encode/ClusterCenters.h"

namespace nle {

// Six tables, each with one jet of kNleClusterJetLength doubles per point.
using ClusterTables = const double (*)[kNleClusterPointCount * kNleClusterJetLength];

// Codes pointCount jets of 1 + scaleCount x orientationCount doubles each
// (a norm, then the magnitudes scale-major) into pBlock, which holds
// NleFeatureBlockSize bytes. Given centres, every jet is first divided in
// place by the centre of its point that it correlates with best (the first
// of equals); the caller sees to it that they fit the jets.
void EncodeJets(double* pJets, NInt pointCount, NInt scaleCount, NInt orientationCount,
                ClusterTables centres, NByte* pBlock);

}  // namespace nle

// Bytes of the code of pointCount jets (0 for a negative count or
// geometry, and for a code beyond 32-bit sizes): 2268 for 81 points of
// 8 x 16 filters.
NSizeType NleFeatureBlockSize(NInt pointCount, NInt scaleCount, NInt orientationCount);

// EncodeJets with the built-in cluster centres when useClusterNormalization
// is set. -10 when the centres do not fit (other than 8 x 16 filters, or
// more than 81 points).
NResult NleEncodeFeatures(double* pJets, NInt pointCount, NInt scaleCount, NInt orientationCount,
                          NBool useClusterNormalization, NByte* pBlock);
