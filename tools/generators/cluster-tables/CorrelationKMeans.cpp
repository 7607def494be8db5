/*
 * Groups vectors by how strongly they correlate with a set of centres, ignoring differences in
 * magnitude. Seeding picks k samples as starting centres; then assigning samples and recomputing
 * centres alternate until no sample changes its centre or the iterations run out. The clusters are
 * returned largest first. The samples only point into the caller's input, while the centres own
 * their values, and one seed drives all the random choices.
 */
#include "CorrelationKMeans.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cascade-trainer/SeededRandom.h"

namespace clustertables {

namespace {

double NormOf(const float* values, int length) {
  double sum = 0;
  for (int i = 0; i < length; ++i) sum += double{values[i]} * values[i];
  return std::sqrt(sum);
}

double NormOf(const std::vector<double>& values) {
  return std::sqrt(std::inner_product(values.begin(), values.end(), values.begin(), 0.0));
}

struct Sample {
  const float* values;
  double norm;
};

struct Centre {
  std::vector<double> values;
  double norm;
};

struct Assignment {
  int centre;
  double correlation;
};

Assignment Assign(const Sample& sample, const std::vector<Centre>& centres, int length) {
  // Index 0 is the fallback, and the strict comparison keeps the earlier centre on a tie: 0.7,
  // 0.9, 0.9 gives centre 1.
  Assignment best{0, -1.0};
  for (int c = 0; c < static_cast<int>(centres.size()); ++c) {
    const double correlation =
        Correlation(centres[c].values.data(), centres[c].norm, sample.values, sample.norm, length);
    if (correlation > best.correlation) best = {c, correlation};
  }
  return best;
}

Centre CentreAt(const Sample& sample, int length) {
  Centre centre{std::vector<double>(sample.values, sample.values + length), sample.norm};
  return centre;
}

// k-means++: each further seed drawn with weight 1 - (best correlation so far).
std::vector<Centre> SeedCentres(const std::vector<Sample>& samples, int k, int length,
                                std::uint64_t seed) {
  // Needs at least one sample, as the first centre is drawn from them directly.
  cascadetrain::SeededRandom random(seed);
  std::vector<Centre> centres{CentreAt(samples[random.Below(samples.size())], length)};
  std::vector<double> weight(samples.size());
  while (static_cast<int>(centres.size()) < k) {
    double total = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Rounding can lift a correlation just above 1; the floor keeps such a weight from going
      // negative.
      weight[i] = std::max(0.0, 1.0 - Assign(samples[i], centres, length).correlation);
      total += weight[i];
    }
    double target = random.Uniform() * total;
    // Walks the weights until the target falls inside one: weights 0.2, 0.5, 0.3 and target 0.6
    // leave 0.4 after the first, so index 1 is chosen. The bound keeps the index valid when
    // rounding leaves a remainder.
    std::size_t chosen = 0;
    while (chosen + 1 < samples.size() && target >= weight[chosen]) target -= weight[chosen++];
    centres.push_back(CentreAt(samples[chosen], length));
  }
  return centres;
}

// Needs assignments from a completed pass, as the initial centre of -1 would index outside the
// sums.
void UpdateCentres(const std::vector<Sample>& samples, const std::vector<Assignment>& assignments,
                   int length, std::vector<Centre>& centres) {
  const std::size_t k = centres.size();
  std::vector<std::vector<double>> sums(k, std::vector<double>(length, 0.0));
  std::vector<double> norms(k, 0.0);
  std::vector<std::size_t> counts(k, 0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int c = assignments[i].centre;
    // Dividing by the norm gives each sample an equal say in the centre's direction, however large
    // its values.
    for (int j = 0; j < length; ++j) sums[c][j] += samples[i].values[j] / samples[i].norm;
    norms[c] += samples[i].norm;
    ++counts[c];
  }
  for (std::size_t c = 0; c < k; ++c) {
    if (counts[c] == 0) {
      // The sample worst served by its own centre starts the emptied one.
      const auto worst = std::min_element(
          assignments.begin(), assignments.end(),
          [](const Assignment& a, const Assignment& b) { return a.correlation < b.correlation; });
      centres[c] = CentreAt(samples[worst - assignments.begin()], length);
      continue;
    }
    const double unit = NormOf(sums[c]);
    // Gives the centre the mean norm of its samples: norms 2 and 4 along two perpendicular axes
    // sum to a unit vector pair of length 1.41, so each value becomes 2.12 and the centre's norm
    // 3.
    const double scale = norms[c] / counts[c] / unit;
    for (int j = 0; j < length; ++j) centres[c].values[j] = sums[c][j] * scale;
    centres[c].norm = NormOf(centres[c].values);
  }
}

}  // namespace

double Correlation(const double* centre, double centreNorm, const float* magnitudes,
                   double magnitudeNorm, int length) {
  const double norms = centreNorm * magnitudeNorm;
  // Zero norms count as uncorrelated, which avoids a division by zero.
  if (norms == 0) return 0;
  double dot = 0;
  for (int i = 0; i + 1 < length; ++i) dot += centre[i] * magnitudes[i];
  return dot / norms;
}

// Expects k and maxIterations of at least 1; the totals below index by centres that only a pass
// fills in.
Clustering ClusterByCorrelation(const PointSamples& input, int k, std::uint64_t seed,
                                int maxIterations) {
  std::vector<Sample> samples;
  for (std::size_t i = 0; i < input.count; ++i) {
    const float* values = input.values + i * input.stride;
    const double norm = NormOf(values, input.length);
    // Vectors of all zeros are left out, since the update divides by each sample's norm; they
    // appear in no cluster's size.
    if (norm > 0) samples.push_back({values, norm});
  }
  Clustering result;
  if (static_cast<int>(samples.size()) < k) return result;

  std::vector<Centre> centres = SeedCentres(samples, k, input.length, seed);
  // No real centre is -1, so the first pass always counts as a change and the centres are
  // recomputed at least once.
  std::vector<Assignment> assignments(samples.size(), Assignment{-1, 0});
  bool changed = true;
  while (changed && result.iterations < maxIterations) {
    changed = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const Assignment next = Assign(samples[i], centres, input.length);
      changed |= next.centre != assignments[i].centre;
      assignments[i] = next;
    }
    ++result.iterations;
    if (changed) UpdateCentres(samples, assignments, input.length, centres);
  }

  std::vector<std::size_t> sizes(k, 0);
  for (const Assignment& a : assignments) {
    ++sizes[a.centre];
    result.meanCorrelation += a.correlation;
  }
  result.meanCorrelation /= samples.size();
  std::vector<int> order(k);
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices rather than clusters, so centres and sizes stay paired; equal sizes keep their
  // seeding order: sizes 5, 9, 5 give the order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a] > sizes[b]; });
  for (const int c : order) {
    result.centres.push_back(centres[c].values);
    result.sizes.push_back(sizes[c]);
  }
  return result;
}

}  // namespace clustertables
