// The strip filled from the fitted contours: a forward map of the ring's
// pixels, then a ray sample for each cell they left empty.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "common/ScratchBlock.h"
#include "iris/contours/ContourModel.h"
#include "iris/normalisation/Bilinear.h"
#include "iris/normalisation/Normalisation.h"

namespace nee {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

NInt RoundHalfAway(double value) {
  return static_cast<NInt>(value >= 0 ? value + 0.5 : value - 0.5);
}

// Each column's two boundary radii, at angle 2 pi c / width.
struct ColumnRadii {
  float* inner;
  float* outer;
};

// Adds the gray level of each pixel between the contours to sum and count, from which FillCells
// takes the means. The loop runs over pixels, not cells, so a cell may receive many pixels or
// none. sum and count must be zero on entry, and stripMask is only ever raised here.
void AccumulatePixels(const NeeImage& image, const NeeImage* exclusion, const float* model,
                      const ColumnRadii& radii, NInt width, NInt height, NInt* sum, NInt* count,
                      NByte* stripMask) {
  const double cx = model[kNeeCentreX];
  const double cy = model[kNeeCentreY];
  const NeeStretch stretch = NeeStretchOf(model);
  double reach = 0;
  for (NInt c = 0; c < width; ++c) reach = std::fmax(reach, radii.outer[c]);
  // The radii are compared with unstretched offsets below, so a positive stretch amount has to
  // widen the box searched in the image.
  if (model[kNeeStretchAmount] > 0) reach *= 1 + model[kNeeStretchAmount];
  const NInt left = std::max(0, RoundHalfAway(cx - reach));
  // right and bottom are exclusive bounds, hence the extra 1; clamping to the image keeps every At
  // call below in range.
  const NInt right = std::min(image.width, RoundHalfAway(cx + reach + 1));
  const NInt top = std::max(0, RoundHalfAway(cy - reach));
  const NInt bottom = std::min(image.height, RoundHalfAway(cy + reach + 1));
  for (NInt y = top; y < bottom; ++y) {
    for (NInt x = left; x < right; ++x) {
      // Leaves out the pixels at the centre itself: one when the centre falls on a pixel, up to
      // four when it lies between pixels.
      if (std::fabs(x - cx) < 1 && std::fabs(y - cy) < 1) continue;
      double dx = x - cx;
      double dy = y - cy;
      NeeUnstretchOffset(stretch, &dx, &dy);
      // Rows grow downwards, so dy is negated to measure angles anticlockwise. The added turn
      // keeps u positive, which the truncating casts and the remainder below rely on. With width
      // 256, a pixel straight above the centre has angle pi / 2, so u = 256 * 1.25 = 320 and its
      // column is 64.
      const double u = width * (std::atan2(-dy, dx) / kTwoPi + 1);
      const NInt column = static_cast<NInt>(u + 0.5) % width;
      const double rho = std::sqrt(dx * dx + dy * dy);
      const double inner = radii.inner[column];
      const double outer = radii.outer[column];
      if (rho < inner || rho > outer) continue;
      // Runs from 0 on the inner contour to height - 1 on the outer one. Where the contours meet,
      // the division by zero is avoided and the pixel goes to row 0.
      const double v = outer == inner ? 0.0 : (height - 1) * (rho - inner) / (outer - inner);
      const bool excluded = exclusion != nullptr && exclusion->At(x, y) != 0;
      // The pixel is shared by the (up to four) cells around its position.
      for (NInt m = 0; m < 2; ++m) {
        for (NInt n = 0; n < 2; ++n) {
          // v is at most height - 1, so adding a half and truncating never passes the last row. v
          // = 3.7 gives rows 3 and 4, while 3.2 gives row 3 twice.
          const NInt row = static_cast<NInt>(v + 0.5 * n);
          const NInt cellColumn = static_cast<NInt>(u + 0.5 * m) % width;
          const std::size_t cell = static_cast<std::size_t>(row) * width + cellColumn;
          if (excluded) {
            stripMask[cell] = 255;
          } else {
            // When several of the four positions fall on one cell, the pixel counts there once for
            // each, which weights the mean towards pixels near that cell.
            count[cell] += 1;
            sum[cell] += image.At(x, y);
          }
        }
      }
    }
  }
}

// Turns the accumulated sums into strip values, so it must run after AccumulatePixels has seen
// every pixel.
void FillCells(const NeeImage& image, const float* model, const ColumnRadii& radii, NInt width,
               NInt height, const NInt* sum, const NInt* count, NByte* strip, NByte* stripMask) {
  const double cx = model[kNeeCentreX];
  const double cy = model[kNeeCentreY];
  for (NInt c = 0; c < width; ++c) {
    const double theta = kTwoPi * c / width;
    for (NInt j = 0; j < height; ++j) {
      const std::size_t cell = static_cast<std::size_t>(j) * width + c;
      // One excluded pixel outweighs any usable ones in the same cell: the mask stays and the
      // strip value remains 0.
      if (stripMask[cell] == 255) continue;
      if (count[cell] > 0) {
        // The mean, rounded half up.
        const NLong total = sum[cell];
        // A total of 7 over 2 pixels gives (14 + 2) / 4 = 4, that is 3.5 rounded up.
        strip[cell] = static_cast<NByte>((2 * total + count[cell]) / (2 * NLong{count[cell]}));
        continue;
      }
      const double span = radii.outer[c] - radii.inner[c];
      // Both boundaries are left out: with height 32 the first row lies 1/33 of the way across and
      // the last 32/33.
      const double rho = radii.inner[c] + span * (j + 1) / (height + 1);
      const double x = cx + rho * std::cos(theta);
      // The sine is subtracted to match the negated dy in AccumulatePixels, so that both ways of
      // filling a column look in the same direction.
      const double y = cy - rho * std::sin(theta);
      nee::PixelSquare square;
      if (nee::SquareUnder(image, x, y, &square)) {
        strip[cell] = nee::Bilinear(image, square);
      } else {
        stripMask[cell] = 255;
      }
    }
  }
}

}  // namespace

NResult NeeNormalizeContours(const NeeImage& image, const NeeImage* exclusion,
                             const float* contourModel, NInt width, NInt height, NByte* strip,
                             NByte* stripMask) {
  const NULong cells = NULong{static_cast<NUInt>(width)} * static_cast<NUInt>(height);
  std::memset(strip, 0, cells);
  std::memset(stripMask, 0, cells);
  nfeatures::Scratch<NInt> sum;
  nfeatures::Scratch<NInt> count;
  nfeatures::Scratch<float> columnRadii;
  // AccumulatePixels adds to sum and count without clearing them, so both must start at zero. The
  // radii are all written before they are read.
  N_CHECK(nfeatures::AllocateScratch(cells, sum, true));
  N_CHECK(nfeatures::AllocateScratch(cells, count, true));
  N_CHECK(nfeatures::AllocateScratch(2 * NULong{static_cast<NUInt>(width)}, columnRadii));
  // One block holds both arrays: the first width floats are the inner radii, the next width the
  // outer ones.
  const ColumnRadii radii{columnRadii.get(), columnRadii.get() + width};
  for (NInt c = 0; c < width; ++c) {
    const auto theta = static_cast<float>(kTwoPi * c / width);
    radii.inner[c] = NeeFourierRadius(contourModel + kNeeInnerContour, theta);
    radii.outer[c] = NeeFourierRadius(contourModel + kNeeOuterContour, theta);
  }
  AccumulatePixels(image, exclusion, contourModel, radii, width, height, sum.get(), count.get(),
                   stripMask);
  FillCells(image, contourModel, radii, width, height, sum.get(), count.get(), strip, stripMask);
  return N_OK;
}

}  // namespace nee
