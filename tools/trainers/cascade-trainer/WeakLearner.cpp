#include "cascade-trainer/WeakLearner.h"

#include <array>

namespace cascadetrain {

namespace {

struct Run {
  int first = 0;
  int last = 0;
  double gain = -1.0;
};

// The run of bins with the largest sum of gains; ties keep the earliest.
template <typename Gain>
Run BestRun(Gain gain) {
  Run best;
  double current = 0.0;
  int start = 0;
  for (int b = 0; b < kValueCount; ++b) {
    if (current <= 0.0) {
      current = 0.0;
      start = b;
    }
    current += gain(b);
    if (current > best.gain) best = {start, b, current};
  }
  return best;
}

}  // namespace

IntervalSplit BestInterval(std::span<const std::int16_t> values,
                           std::span<const std::uint8_t> isFace, std::span<const double> weights) {
  std::array<double, kValueCount> faces{};
  std::array<double, kValueCount> others{};
  double faceTotal = 0.0;
  double otherTotal = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int bin = values[i] - kLowestValue;
    if (isFace[i]) {
      faces[bin] += weights[i];
      faceTotal += weights[i];
    } else {
      others[bin] += weights[i];
      otherTotal += weights[i];
    }
  }
  // Inside votes "face": misses the faces outside, accepts the others inside.
  const Run inside = BestRun([&](int b) { return faces[b] - others[b]; });
  // Outside votes "face": misses the faces inside, accepts the others outside.
  const Run outside = BestRun([&](int b) { return others[b] - faces[b]; });
  const double insideError = faceTotal - inside.gain;
  const double outsideError = otherTotal - outside.gain;
  const bool useInside = insideError <= outsideError;
  const Run& run = useInside ? inside : outside;
  return {run.first + kLowestValue, static_cast<NUInt>(run.last - run.first), useInside,
          useInside ? insideError : outsideError};
}

double IntervalError(const IntervalSplit& split, std::span<const std::int16_t> values,
                     std::span<const std::uint8_t> isFace, std::span<const double> weights) {
  double error = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (Votes(split, values[i]) != static_cast<bool>(isFace[i])) error += weights[i];
  }
  return error;
}

}  // namespace cascadetrain
