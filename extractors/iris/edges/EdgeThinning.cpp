// Non-maximum suppression across the gradient and the hysteresis threshold
// that turn the magnitudes into a thin binary edge map.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

constexpr NInt kWholeAngles = 181;

// The offset of the point at distance d along each whole angle, split into
// the 2 x 2 cell it falls in and its place inside the cell.
struct NeighbourTables {
  NInt floorA[kWholeAngles];
  NInt ceilA[kWholeAngles];
  NInt floorB[kWholeAngles];
  NInt ceilB[kWholeAngles];
  float fracA[kWholeAngles];
  float fracB[kWholeAngles];

  explicit NeighbourTables(double distance) {
    for (NInt i = 0; i < kWholeAngles; ++i) {
      const double radians = i * std::numbers::pi / 180;
      const double a = distance * std::cos(radians);
      const double b = distance * std::sin(radians);
      floorA[i] = static_cast<NInt>(std::floor(a));
      ceilA[i] = static_cast<NInt>(std::ceil(a));
      floorB[i] = static_cast<NInt>(std::floor(b));
      ceilB[i] = static_cast<NInt>(std::ceil(b));
      fracA[i] = static_cast<float>(a - std::floor(a));
      fracB[i] = static_cast<float>(b - std::floor(b));
    }
    // The cosine of 90 and the sine of 180 degrees are not exactly 0 in
    // floating point; their cells must not move.
    floorA[90] = ceilA[90] = 0;
    floorB[180] = ceilB[180] = 0;
  }
};

// Bilinear value inside the 2 x 2 cell whose top-left is (x, y).
float CellValue(const float* magnitude, NInt width, NInt x, NInt y, float fa, float fb) {
  const float* m0 = magnitude + static_cast<std::size_t>(y) * width + x;
  const float* m1 = m0 + width;
  const float top = m0[0] + (m0[1] - m0[0]) * fa;
  const float bottom = m1[0] + (m1[1] - m1[0]) * fa;
  return top + (bottom - top) * fb;
}

}  // namespace

NResult NeeSuppressNonMaxima(const NeeImage& image, float* magnitude, const float* orientation,
                             float distance) {
  const NeighbourTables tables(distance);
  const NInt margin = static_cast<NInt>(std::ceil(distance));
  const NInt width = image.width;
  nfeatures::Scratch<float> kept;
  N_CHECK(nfeatures::AllocateScratch(image.PixelCount(), kept, true));
  for (NInt y = margin; y < image.height - margin; ++y) {
    for (NInt x = margin; x < width - margin; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      const NInt i = static_cast<NInt>(orientation[at] + 0.5F);
      const float m = magnitude[at];
      const float ahead = CellValue(magnitude, width, x + tables.floorA[i], y - tables.ceilB[i],
                                    tables.fracA[i], tables.fracB[i]);
      const float behind = CellValue(magnitude, width, x - tables.ceilA[i], y + tables.floorB[i],
                                     tables.fracA[i], tables.fracB[i]);
      if (m > ahead && m > behind) {
        kept[at] = m;
        image.pixels[at] = static_cast<NByte>(255 * m);
      } else {
        image.pixels[at] = 0;
      }
    }
  }
  std::copy_n(kept.get(), image.PixelCount(), magnitude);
  return N_OK;
}

NResult NeeHysteresis(const NeeImage& image, float* magnitude, float low, float high) {
  if (low < 0 || high < 0 || low > high) return nbase::Fail(N_E_ARGUMENT);
  const NInt width = image.width;
  const NInt height = image.height;
  const std::size_t count = image.PixelCount();
  nfeatures::Scratch<NByte> marked;
  nfeatures::Scratch<NInt> stack;
  N_CHECK(nfeatures::AllocateScratch(count, marked, true));
  // Every pixel is pushed at most once: it is marked as it is pushed.
  N_CHECK(nfeatures::AllocateScratch(count, stack));
  std::size_t top = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (magnitude[i] > high) {
      marked[i] = 255;
      stack[top++] = static_cast<NInt>(i);
    }
  }
  if (height > 0 && width > 0) {
    std::fill_n(magnitude, width, 0.0F);
    std::fill_n(magnitude + (count - width), width, 0.0F);
    for (NInt y = 0; y < height; ++y) {
      magnitude[static_cast<std::size_t>(y) * width] = 0.0F;
      magnitude[static_cast<std::size_t>(y) * width + width - 1] = 0.0F;
    }
  }
  constexpr NInt kStepX[] = {-1, 1, -1, 0, 1, -1, 0, 1};
  constexpr NInt kStepY[] = {0, 0, -1, -1, -1, 1, 1, 1};
  while (top > 0) {
    const NInt index = stack[--top];
    const NInt x = index % width;
    const NInt y = index / width;
    for (NInt k = 0; k < 8; ++k) {
      // A seed on the border (possible only for maps that were not thinned)
      // has neighbours outside the map.
      if (!image.Contains(x + kStepX[k], y + kStepY[k])) continue;
      const NInt neighbour = index + kStepY[k] * width + kStepX[k];
      if (marked[neighbour] == 0 && magnitude[neighbour] > low) {
        marked[neighbour] = 255;
        stack[top++] = neighbour;
      }
    }
  }
  std::copy_n(marked.get(), count, image.pixels);
  return N_OK;
}

}  // namespace nee
