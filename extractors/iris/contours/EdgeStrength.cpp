// The edge-strength map the contours climb: gradient magnitude of the
// smoothed image, squashed so that strong edges saturate and weak texture
// stays near 0.
#include <cmath>

#include "nbase/NCheck.h"
#include "iris/contours/ContourFit.h"

namespace nee {

namespace {

// Below this the gradient has no direction worth following.
constexpr float kFlatGradient = 0.001F;

}  // namespace

NResult NeeEdgeStrength(const NeeContourMaps& maps, float beta, NInt margin, bool directions) {
  const NInt width = maps.width;
  for (NInt y = 1; y < maps.height - 1; ++y) {
    const float* row = maps.smoothed + static_cast<std::size_t>(y) * width;
    for (NInt x = 1; x < width - 1; ++x) {
      const float dx = 0.5F * (row[x + 1] - row[x - 1]);
      const float dy = 0.5F * (row[x + width] - row[x - width]);
      float g = std::sqrt(dx * dx + dy * dy);
      if (g < kFlatGradient) g = 0;
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (directions) {
        maps.gx[at] = g > 0 ? dx / g : 0.0F;
        maps.gy[at] = g > 0 ? dy / g : 0.0F;
      }
      maps.edges[at] = g;
    }
  }
  float threshold = 0;
  float separation = 0;
  N_CHECK(NeeOtsuThreshold(maps.edges, width, maps.height, margin, &threshold, &separation));
  // Two classes that do not separate give no scale to squash by.
  if (!(separation > 0)) return nbase::Fail(N_E_FAILED);
  const double slope = beta / separation;
  const double atZero = 1 / (1 + std::exp(slope * threshold));
  for (NInt y = 1; y < maps.height - 1; ++y) {
    for (NInt x = 1; x < width - 1; ++x) {
      float& v = maps.edges[static_cast<std::size_t>(y) * width + x];
      v = static_cast<float>(1 / (1 + std::exp(-slope * (v - threshold))) - atZero);
    }
  }
  return N_OK;
}

}  // namespace nee
