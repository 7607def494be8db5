// The edge map of the boundary search and the image steps that the later
// iris stages reuse. Float maps are width x height 32-bit floats, row-major
// with no gap between rows. Angles: x grows to the right, y downwards, and an
// angle names the direction (cos, -sin), so 90 degrees points to the top.
#pragma once

#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"
#include "iris/edges/NeeImage.h"

namespace nee {

// The clipped (2r + 1)^2 box mean; the divisor counts the window pixels
// inside the map. NULL destination: the result replaces the source. The cost
// does not grow with the radius (running column and row sums).
NResult NeeBoxMean(NInt radius, NInt width, NInt height, float* source, float* destination);

// The image smoothed with the separable normalised kernel of odd length;
// pixels within half a kernel of the border are weighted by the part of the
// kernel inside the image.
NResult NeeGaussianSmooth(const NeeImage& image, float* output, const float* kernel,
                          NInt length);

// Smoothing with sigma (5: six box passes of radius 2), then central
// differences. magnitude, orientation (degrees, 0..180) and gx are
// zero-filled; where gx is exactly 0 the pixel keeps those zeros. gy and
// direction (radians, -pi..pi) are written where computed. smoothed, gx, gy
// and direction may not be NULL; image, magnitude or orientation NULL: -11.
NResult NeeGradient(const NeeImage* image, float sigma, float* smoothed, float* magnitude,
                    float* orientation, float* gx, float* gy, float* direction);

// pow((v - min) / (max - min), 1 / exponent); a flat map becomes all 0.
void NeeNormalizeMagnitude(float* magnitude, const NeeImage& image, float exponent);

// Thins the magnitudes across the edge: a pixel survives when it exceeds the
// magnitudes interpolated at distance ahead and behind along its gradient;
// the image pixel then becomes trunc(255 * m), else 0. Pixels within
// ceil(distance) of the border keep their image value and get 0 in the map,
// which then replaces the magnitudes.
NResult NeeSuppressNonMaxima(const NeeImage& image, float* magnitude, const float* orientation,
                             float distance);

// Edge pixels: values above high and the 8-connected pixels above low that
// reach them; the image becomes 255 there and 0 elsewhere. low < 0,
// high < 0 or low > high: -10.
NResult NeeHysteresis(const NeeImage& image, float* magnitude, float low, float high);

// A byte becomes 255 when its clipped (2r + 1)^2 window holds any non-zero
// byte, else 0. The cost does not grow with the radius.
NResult NeeDilateMask(NInt width, NInt height, NByte* mask, NInt radius);

// One row: each run of masked pixels no longer than longestRun becomes the
// line between the pixel before it and the pixel after it. A run still open
// at the row's last examined pixel has no right-hand value and stays as it
// is. input and out may be the same row.
void NeePaintMaskedRuns(const NByte* input, const NByte* mask, NByte* out, NInt width,
                        NInt longestRun);

// The highlights of the illuminators (pixels above 220, widened by 3) painted
// over, row by row, by the line between the pixels that flank each run.
NResult NeePaintHighlights(const nfeatures::GrayRaster& input, const NeeImage& clone);

// Every pixel p becomes trunc((p - min) * (255 / (max - min)) + 0.5); an image
// of one value becomes all 0.
void NeeStretchContrast(const NeeImage& image);

// Width and height halved (rounded down), pixel (x, y) taken from (2x, 2y).
void NeeHalveImage(NeeImage& image);

// Everything the circle search reads of one eye image.
struct NeeEdgeMap {
  // The working image: painted, stretched and, with deinterlacing, halved.
  NeeImage gray{};
  // E: 255 on edge pixels, 0 elsewhere, the size of gray.
  NeeImage edges{};
  nfeatures::Scratch<NByte> grayPixels;
  nfeatures::Scratch<NByte> edgePixels;
  nfeatures::Scratch<float> direction;
  nfeatures::Scratch<float> orientation;
  nfeatures::Scratch<float> gx;
};

// The working image and its edge map (sigma 5, exponent 1.2, distance 1.3,
// hysteresis 0.12 and 0.15).
NResult NeeBuildEdgeMap(const nfeatures::GrayRaster& input, bool deinterlace, NeeEdgeMap* map);

}  // namespace nee
