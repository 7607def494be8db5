#include "face/encode/FeatureCoding.h"

#include <cstdint>

#include "nbase/NCheck.h"

namespace {

// The best correlating centre of one point, the first of equals. Only the
// first magnitudes but the last enter the dot product, while the norms
// cover all of them; a zero norm on either side correlates 0.
const double* BestCentre(const double* jet, NInt filterCount, nle::ClusterTables centres,
                         NInt pointOffset) {
  const double* best = centres[0] + pointOffset;
  double bestCorrelation = -1.0;
  for (NInt t = 0; t < kNleClusterTableCount; ++t) {
    const double* centre = centres[t] + pointOffset;
    double correlation = 0.0;
    const double norms = centre[0] * jet[0];
    if (norms != 0.0) {
      double dot = 0.0;
      for (NInt k = 1; k < filterCount; ++k) dot += centre[k] * jet[k];
      correlation = dot / norms;
    }
    if (correlation > bestCorrelation) {
      bestCorrelation = correlation;
      best = centre;
    }
  }
  return best;
}

// Appends bits to a block from the least significant bit of each byte.
class BitWriter {
 public:
  explicit BitWriter(NByte* block) : next_(block) {}
  void Put(bool bit) {
    if (bit) current_ |= static_cast<NByte>(1u << used_);
    if (++used_ == 8) Flush();
  }
  // Writes a partly filled byte, so that the next bit starts a new one.
  void Flush() {
    if (used_ == 0) return;
    *next_++ = current_;
    current_ = 0;
    used_ = 0;
  }

 private:
  NByte* next_;
  NByte current_ = 0;
  unsigned used_ = 0;
};

void EncodePoint(const double* magnitudes, NInt scaleCount, NInt orientationCount,
                 BitWriter& bits) {
  for (NInt s = 0; s < scaleCount; ++s) {
    const double* scale = magnitudes + s * orientationCount;
    for (NInt o = 0; o < orientationCount; ++o) {
      bits.Put(scale[o] > scale[(o + 1) % orientationCount]);
    }
  }
  for (NInt s = 0; s + 2 < scaleCount; ++s) {
    const double* scale = magnitudes + s * orientationCount;
    const double* twoAbove = scale + 2 * orientationCount;
    double sum = 0.0;
    double sumTwoAbove = 0.0;
    for (NInt o = 0; o < orientationCount; ++o) {
      sum += scale[o];
      sumTwoAbove += twoAbove[o];
    }
    const double mean = sum / orientationCount;
    const double meanTwoAbove = sumTwoAbove / orientationCount;
    for (NInt o = 0; o < orientationCount; ++o) {
      bits.Put((scale[o] - mean) - (twoAbove[o] - meanTwoAbove) > 0.0);
    }
  }
  bits.Flush();
}

// In 64 bits: for counts below 2^31 neither the rows nor the product wrap.
NULong BitsPerPoint(NInt scaleCount, NInt orientationCount) {
  const NULong scales = static_cast<NULong>(scaleCount);
  const NULong scaleRows = scales > 2 ? 2 * scales - 2 : scales;
  return scaleRows * static_cast<NULong>(orientationCount);
}

}  // namespace

namespace nle {

void EncodeJets(double* pJets, NInt pointCount, NInt scaleCount, NInt orientationCount,
                ClusterTables centres, NByte* pBlock) {
  const NInt filterCount = scaleCount * orientationCount;
  BitWriter bits(pBlock);
  for (NInt p = 0; p < pointCount; ++p) {
    double* jet = pJets + p * (filterCount + 1);
    if (centres != nullptr) {
      const double* centre = BestCentre(jet, filterCount, centres, p * kNleClusterJetLength);
      for (NInt k = 1; k <= filterCount; ++k) jet[k] /= centre[k];
    }
    EncodePoint(jet + 1, scaleCount, orientationCount, bits);
  }
}

}  // namespace nle

// Each point takes whole bytes; for 8 x 16 filters (224 bits) this is the
// packed size of all the points' bits.
NSizeType NleFeatureBlockSize(NInt pointCount, NInt scaleCount, NInt orientationCount) {
  if (pointCount < 0 || scaleCount < 0 || orientationCount < 0) return 0;
  const NULong bytesPerPoint = (BitsPerPoint(scaleCount, orientationCount) + 7) / 8;
  if (bytesPerPoint != 0 && static_cast<NULong>(pointCount) > UINT32_MAX / bytesPerPoint) return 0;
  return static_cast<NSizeType>(static_cast<NULong>(pointCount) * bytesPerPoint);
}

NResult NleEncodeFeatures(double* pJets, NInt pointCount, NInt scaleCount, NInt orientationCount,
                          NBool useClusterNormalization, NByte* pBlock) {
  if (!useClusterNormalization) {
    nle::EncodeJets(pJets, pointCount, scaleCount, orientationCount, nullptr, pBlock);
    return N_OK;
  }
  if (scaleCount * orientationCount + 1 != kNleClusterJetLength ||
      pointCount > kNleClusterPointCount) {
    return nbase::Fail(N_E_ARGUMENT, u"The jets do not fit the cluster centres");
  }
  nle::EncodeJets(pJets, pointCount, scaleCount, orientationCount, NleClusterCenters, pBlock);
  return N_OK;
}
