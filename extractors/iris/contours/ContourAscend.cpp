// One level of the contour fit: normalised gradient steps whose length grows
// while they pay and shrinks when they do not.
#include <algorithm>
#include <cmath>

#include "iris/contours/ContourFit.h"

namespace nee {

namespace {

constexpr NInt kMostSteps = 256;
constexpr double kFlatGradient = 0.0001;
constexpr double kShortestStep = 0.01;
constexpr double kLonger = 1.25;
constexpr double kShorter = 0.5;

bool HasSamples(const NeeContourScore& score) {
  return score.innerCount > 0 && score.outerCount > 0;
}

// The entries a level moves: the centre, both base radii and harmonics
// 1..n of each contour; the stretch apart, as it is scaled differently.
template <typename Visit>
void ForEachMovedEntry(NInt harmonics, Visit visit) {
  visit(kNeeCentreX);
  visit(kNeeCentreY);
  for (const NInt contour : {kNeeInnerContour, kNeeOuterContour}) {
    visit(contour);
    for (NInt k = 1; k <= harmonics; ++k) {
      visit(contour + k);
      visit(contour + kNeeContourHarmonics + k);
    }
  }
}

}  // namespace

void NeeContourAscend(float* model, const NeeContourMaps& maps, const NeeContourLevel& level,
                      NeeContourFlags& flags) {
  NeeContourScore current = NeeContourEnergy(model, maps, level, flags);
  if (!HasSamples(current)) return;
  double step = 1;
  double gradient[kNeeContourModelSize];
  float candidate[kNeeContourModelSize];
  for (NInt iteration = 0; iteration < kMostSteps; ++iteration) {
    NeeContourGradient(model, maps, level, flags, current, gradient);
    // The stretch is a ratio, not pixels: scale it to the outer radius.
    const double outerRadius = model[kNeeOuterContour];
    gradient[kNeeStretchDirection] /= outerRadius;
    gradient[kNeeStretchAmount] /= outerRadius;
    double length = 0;
    ForEachMovedEntry(level.harmonics, [&](NInt index) { length += std::fabs(gradient[index]); });
    if (length < kFlatGradient || step < kShortestStep) return;
    std::copy(model, model + kNeeContourModelSize, candidate);
    const double scale = step / length;
    ForEachMovedEntry(level.harmonics, [&](NInt index) {
      candidate[index] = static_cast<float>(candidate[index] + scale * gradient[index]);
    });
    for (const NInt index : {kNeeStretchDirection, kNeeStretchAmount}) {
      const double move = scale * gradient[index] / outerRadius;
      candidate[index] = static_cast<float>(candidate[index] + move);
    }
    const NeeContourScore tried = NeeContourEnergy(candidate, maps, level, flags);
    if (!HasSamples(tried)) return;
    if (tried.innerCount != current.innerCount || tried.outerCount != current.outerCount) {
      // Samples were dropped: the current score must be taken over the same
      // samples to compare.
      current = NeeContourEnergy(model, maps, level, flags);
      if (!HasSamples(current)) return;
    }
    step *= tried.energy < current.energy ? kShorter : kLonger;
    if (tried.energy > current.energy || step < 1.0) {
      std::copy(candidate, candidate + kNeeContourModelSize, model);
      current = tried;
    }
  }
}

}  // namespace nee
