#include "formats/jpeg2000/Jp2Resolution.h"

#include <cmath>
#include <limits>

namespace nraster {

namespace {

constexpr double kMetresPerInch = 0.0254;
// The largest numerator and denominator a convergent may have.
constexpr std::uint32_t kMaxTerm = 65534;
constexpr double kGoodEnough = 1e-7;
// Terms grow at least as the Fibonacci numbers do, so the convergents pass
// kMaxTerm long before this.
constexpr int kMaxConvergents = 64;

}  // namespace

Jp2Resolution Jp2ResolutionFromPixelsPerInch(float pixelsPerInch) {
  // Grid points per centimetre, times 10^2 for per metre.
  double value = pixelsPerInch / 2.54;
  int exponent = 2;
  while (value > 1) {
    value /= 10;
    ++exponent;
  }
  while (value < 0.1) {
    value *= 10;
    --exponent;
  }
  // The last two convergents h/k of the continued fraction of value,
  // starting from the formal 1/0 and 0/1 before the first.
  std::uint32_t h = 1;
  std::uint32_t k = 0;
  std::uint32_t previousH = 0;
  std::uint32_t previousK = 1;
  double remainder = value;
  for (int i = 0; i < kMaxConvergents; ++i) {
    const double term = std::floor(remainder);
    const double nextH = term * h + previousH;
    const double nextK = term * k + previousK;
    if (i > 0 && (nextH > kMaxTerm || nextK > kMaxTerm)) break;
    previousH = h;
    previousK = k;
    h = static_cast<std::uint32_t>(nextH);
    k = static_cast<std::uint32_t>(nextK);
    const double fraction = remainder - term;
    if (std::fabs(static_cast<double>(h) / k - value) < kGoodEnough || fraction <= 0) break;
    remainder = 1 / fraction;
  }
  return {static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(k),
          static_cast<std::int8_t>(exponent)};
}

float PixelsPerInchFromJp2Resolution(const Jp2Resolution& resolution) {
  if (resolution.denominator == 0) return 0;
  const double pixelsPerInch = static_cast<double>(resolution.numerator) / resolution.denominator *
                               std::pow(10.0, resolution.exponent) * kMetresPerInch;
  return pixelsPerInch <= std::numeric_limits<float>::max() ? static_cast<float>(pixelsPerInch)
                                                            : 0.0f;
}

}  // namespace nraster
