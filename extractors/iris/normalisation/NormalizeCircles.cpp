// The strip sampled along straight rays between the pupil and iris circles.
#include <cmath>
#include <cstring>
#include <numbers>

#include "nbase/NCheck.h"
#include "iris/normalisation/Bilinear.h"
#include "iris/normalisation/Normalisation.h"

namespace nee {

namespace {

struct CircleCentre {
  double x;
  double y;
  double r;
};

CircleCentre CentreOf(const NeeBlock& block) {
  return {static_cast<double>(block.left + block.width / 2),
          static_cast<double>(block.top + block.height / 2),
          static_cast<double>((block.width + block.height) / 4)};
}

// One ray of the strip: Height samples from the inner circle to the point
// where the ray leaves the outer circle, evenly spaced with both boundaries
// left out.
void SampleRay(const NeeImage& image, const NeeImage& exclusion, const CircleCentre& inner,
               const CircleCentre& outer, double dx, double dy, NInt column, NInt width,
               NInt height, NByte* strip, NByte* stripMask) {
  // The ray's end: the positive root of |inner + l d - outer|^2 = r^2.
  const double ox = inner.x - outer.x;
  const double oy = inner.y - outer.y;
  const double b = dx * ox + dy * oy;
  const double discriminant = b * b - (ox * ox + oy * oy - outer.r * outer.r);
  const double distance = discriminant >= 0 ? -b + std::sqrt(discriminant) : -1.0;
  for (NInt j = 1; j <= height; ++j) {
    const std::size_t cell = static_cast<std::size_t>(j - 1) * width + column;
    if (distance <= 0) {
      stripMask[cell] = 255;
      continue;
    }
    const double radius = inner.r + (distance - inner.r) * j / (height + 1);
    const double x = inner.x + radius * dx;
    const double y = inner.y + radius * dy;
    nee::PixelSquare square;
    if (!nee::SquareUnder(image, x, y, &square)) {
      stripMask[cell] = 255;
      continue;
    }
    const NInt x0 = square.left;
    const NInt y0 = square.top;
    if (exclusion.At(x0, y0) != 0 || exclusion.At(x0 + 1, y0) != 0 ||
        exclusion.At(x0, y0 + 1) != 0 || exclusion.At(x0 + 1, y0 + 1) != 0) {
      stripMask[cell] = 255;
      continue;
    }
    strip[cell] = nee::Bilinear(image, square);
  }
}

}  // namespace

NResult NeeNormalizeCircles(const NeeImage& image, const NeeImage* exclusion,
                            const NeeBlock& innerBlock, const NeeBlock& outerBlock, NInt width,
                            NInt height, NByte* strip, NByte* stripMask) {
  if (exclusion == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"imageMask is NULL", u"imageMask");
  }
  const CircleCentre inner = CentreOf(innerBlock);
  const CircleCentre outer = CentreOf(outerBlock);
  const std::size_t cells = static_cast<std::size_t>(width) * height;
  std::memset(strip, 0, cells);
  std::memset(stripMask, 0, cells);
  // Each angle is computed afresh rather than accumulated, and the ray is
  // followed as a direction rather than a slope, so no Width lands on an
  // undefined vertical line.
  const NInt half = width / 2;
  for (NInt i = 0; i < half; ++i) {
    const double angle = (2.0 * i + 1) * std::numbers::pi / width;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    SampleRay(image, *exclusion, inner, outer, dx, dy, half + i, width, height, strip, stripMask);
    SampleRay(image, *exclusion, inner, outer, -dx, -dy, i, width, height, strip, stripMask);
  }
  // An odd Width leaves one column that no ray reaches; it holds no iris.
  if (width % 2 != 0) {
    for (NInt j = 0; j < height; ++j) {
      stripMask[static_cast<std::size_t>(j) * width + width - 1] = 255;
    }
  }
  return N_OK;
}

}  // namespace nee
