#include "finger/framing/MarginCrop.h"

namespace nfe {
namespace {

// Pixels of one line of the box: a column (step = stride) or a row (step 1).
NLong VarianceOf(const NByte* first, NSizeType step, NInt count) {
  NULong sum = 0;
  NULong sumOfSquares = 0;
  for (NInt i = 0; i < count; ++i) {
    const NULong p = first[static_cast<NSizeType>(i) * step];
    sum += p;
    sumOfSquares += p * p;
  }
  return NfeLineVariance(sum, sumOfSquares, static_cast<NULong>(count));
}

}  // namespace

NLong NfeLineVariance(NULong sum, NULong sumOfSquares, NULong n) {
  if (n == 0) return 0;
  const auto mean = static_cast<NLong>((sum + n / 2) / n);
  // The sum of (p - m)^2 expanded, exact in integers for an integer mean.
  const NLong deviation = static_cast<NLong>(sumOfSquares) - 2 * mean * static_cast<NLong>(sum) +
                          static_cast<NLong>(n) * mean * mean;
  return (deviation + static_cast<NLong>(n / 2)) / static_cast<NLong>(n);
}

FrameBox NfeCropMargins(NInt width, NInt height, SourcePixels source, NInt maxVariance) {
  NInt x0 = 0, x1 = width - 1, y0 = 0, y1 = height - 1;
  // An empty line has variance 0; its pixels are never addressed.
  const auto column = [&](NInt x) {
    return y1 < y0 || VarianceOf(source.Row(y0) + x, source.stride, y1 - y0 + 1) <= maxVariance;
  };
  const auto row = [&](NInt y) {
    return x1 < x0 || VarianceOf(source.Row(y) + x0, 1, x1 - x0 + 1) <= maxVariance;
  };
  for (bool changed = true; changed;) {
    const NInt before = x0 + y0 - x1 - y1;
    while (x0 <= x1 && column(x0)) ++x0;
    while (x1 >= x0 && column(x1)) --x1;
    while (y0 <= y1 && row(y0)) ++y0;
    while (y1 >= y0 && row(y1)) --y1;
    changed = x0 + y0 - x1 - y1 != before;
  }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace nfe
