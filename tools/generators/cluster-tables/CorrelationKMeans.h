// K-means over the jets of one grid point, with the coder's own similarity:
// a jet belongs to the centre it correlates with best, the correlation being
// the dot product of all magnitudes but the last over the product of the
// norms (which cover all of them). Centres are the means of their members'
// magnitudes scaled to unit norm, times the members' mean norm, so that
// faces of more contrast do not pull a centre their way.
#pragma once

#include <cstdint>
#include <vector>

namespace clustertables {

// Magnitudes of samples; each has `length` values, without a norm.
struct PointSamples {
  const float* values;
  std::size_t count;
  std::size_t stride;
  int length;
};

struct Clustering {
  // k centres of `length` magnitudes each, the largest cluster first.
  std::vector<std::vector<double>> centres;
  std::vector<std::size_t> sizes;
  int iterations = 0;
  // Mean over the samples of their best correlation.
  double meanCorrelation = 0;
};

// Samples whose magnitudes are all 0 take no part. Starts from k-means++
// seeds drawn with the seed and stops when no sample changes its centre or
// after maxIterations; an emptied centre moves to the sample that fits its
// own centre worst.
Clustering ClusterByCorrelation(const PointSamples& samples, int k, std::uint64_t seed,
                                int maxIterations);

// The coder's correlation of magnitudes with a centre, given both norms.
double Correlation(const double* centre, double centreNorm, const float* magnitudes,
                   double magnitudeNorm, int length);

}  // namespace clustertables
