// The eye image made ready for the circle search, and its edge map: the
// highlights painted over, the contrast stretched, the image optionally
// halved, then smoothed, differentiated, thinned and thresholded.
#include <algorithm>
#include <cstring>

#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

constexpr float kSigma = 5.0F;
constexpr float kMagnitudeExponent = 1.2F;
constexpr float kSuppressionDistance = 1.3F;
constexpr float kLowThreshold = 0.12F;
constexpr float kHighThreshold = 0.15F;

}  // namespace

void NeeStretchContrast(const NeeImage& image) {
  const std::size_t count = image.PixelCount();
  if (count == 0) return;
  const auto [low, high] = std::minmax_element(image.pixels, image.pixels + count);
  const NInt m = *low;
  const NInt range = *high - m;
  // One value throughout: nothing to stretch, and no range to divide by.
  if (range == 0) {
    std::fill_n(image.pixels, count, NByte{0});
    return;
  }
  const double scale = 255.0 / range;
  for (std::size_t i = 0; i < count; ++i) {
    image.pixels[i] = static_cast<NByte>((image.pixels[i] - m) * scale + 0.5);
  }
}

void NeeHalveImage(NeeImage& image) {
  const NInt width = image.width / 2;
  const NInt height = image.height / 2;
  // Each halved pixel lies at or before its source, so the rows can be
  // compacted in place from the top.
  for (NInt y = 0; y < height; ++y) {
    for (NInt x = 0; x < width; ++x) {
      image.pixels[static_cast<std::size_t>(y) * width + x] = image.At(2 * x, 2 * y);
    }
  }
  image.width = width;
  image.height = height;
}

NResult NeeBuildEdgeMap(const nfeatures::GrayRaster& input, bool deinterlace, NeeEdgeMap* map) {
  const NULong count = input.PixelCount();
  N_CHECK(nfeatures::AllocateScratch(count, map->grayPixels));
  NeeImage gray{static_cast<NInt>(input.width), static_cast<NInt>(input.height),
                map->grayPixels.get()};
  for (NInt y = 0; y < gray.height; ++y) {
    std::memcpy(&gray.At(0, y), input.Row(static_cast<NUInt>(y)), input.width);
  }
  N_CHECK(NeePaintHighlights(input, gray));
  NeeStretchContrast(gray);
  if (deinterlace) NeeHalveImage(gray);
  map->gray = gray;

  const std::size_t working = gray.PixelCount();
  N_CHECK(nfeatures::AllocateScratch(working, map->edgePixels));
  std::memcpy(map->edgePixels.get(), gray.pixels, working);
  map->edges = {gray.width, gray.height, map->edgePixels.get()};
  nfeatures::Scratch<float> smoothed;
  nfeatures::Scratch<float> magnitude;
  nfeatures::Scratch<float> gy;
  N_CHECK(nfeatures::AllocateScratch(working, smoothed));
  N_CHECK(nfeatures::AllocateScratch(working, magnitude));
  N_CHECK(nfeatures::AllocateScratch(working, gy, true));
  N_CHECK(nfeatures::AllocateScratch(working, map->direction, true));
  N_CHECK(nfeatures::AllocateScratch(working, map->orientation));
  N_CHECK(nfeatures::AllocateScratch(working, map->gx));
  N_CHECK(NeeGradient(&map->edges, kSigma, smoothed.get(), magnitude.get(),
                      map->orientation.get(), map->gx.get(), gy.get(), map->direction.get()));
  NeeNormalizeMagnitude(magnitude.get(), map->edges, kMagnitudeExponent);
  N_CHECK(NeeSuppressNonMaxima(map->edges, magnitude.get(), map->orientation.get(),
                               kSuppressionDistance));
  return NeeHysteresis(map->edges, magnitude.get(), kLowThreshold, kHighThreshold);
}

}  // namespace nee
