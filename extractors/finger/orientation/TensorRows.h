// The row kernels of the pixel orientation field before the angle: the
// gradient tensor terms (gx^2, gy^2, gx gy) of the rows entering and
// leaving the window, added to and taken from 32-bit column sums in one
// pass (a term is at most (6 x 255)^2 = 2340900, so the sums of up to 917
// rows fit), and the window means of those sums along a row for windows
// whose sums need 64 bits, rounded half up and truncated towards zero over
// the full window of (2 radius + 1)^2 pixels. The SSE2 kernels give the
// same values as their scalar twins.
#pragma once

#include <algorithm>

#include "NDefs.h"
#include "finger/orientation/Gradients.h"

namespace nfe {

// The three image rows around a gradient row.
struct GradientRows {
  const NByte* above;
  const NByte* row;
  const NByte* below;
};

// Column sums of the tensor terms.
struct TensorColumns {
  NInt* xx;
  NInt* yy;
  NInt* xy;
};

// The most rows whose tensor terms a 32-bit column sum holds:
// 917 x 2340900 < 2^31.
constexpr NUInt kMostTensorColumnRows = 917;

// The terms of the gradients at column x of entering are added to the sums
// and those of leaving taken away, modulo 2^32; either may be null.
inline void ExchangeGradientTerms(const GradientRows* entering, const GradientRows* leaving, NULong x,
                                  const TensorColumns& sums) {
  const auto change = [&](const GradientRows& rows, NUInt sign) {
    const Gradient g = GradientAt(rows.above, rows.row, rows.below, static_cast<NUInt>(x));
    sums.xx[x] = static_cast<NInt>(static_cast<NUInt>(sums.xx[x]) + sign * static_cast<NUInt>(g.gx * g.gx));
    sums.yy[x] = static_cast<NInt>(static_cast<NUInt>(sums.yy[x]) + sign * static_cast<NUInt>(g.gy * g.gy));
    sums.xy[x] = static_cast<NInt>(static_cast<NUInt>(sums.xy[x]) + sign * static_cast<NUInt>(g.gx * g.gy));
  };
  if (entering != nullptr) change(*entering, 1);
  if (leaving != nullptr) change(*leaving, ~NUInt{0});
}

// The gradient columns 1 .. width - 2 of entering and leaving (width >= 3).
void ExchangeGradientRowsScalar(const GradientRows* entering, const GradientRows* leaving, NULong width,
                                const TensorColumns& sums);
void ExchangeGradientRowsSse2(const GradientRows* entering, const GradientRows* leaving, NULong width,
                              const TensorColumns& sums);

// The rounded mean of the window around x from the 64-bit prefix sums of
// its row.
inline NInt WideTensorMeanAt(const NLong* prefix, NULong x, NULong width, NULong radius) {
  const auto area = static_cast<NLong>((2 * radius + 1) * (2 * radius + 1));
  const NLong sum = prefix[std::min(x + radius + 1, width)] - prefix[x > radius ? x - radius : 0];
  return static_cast<NInt>((sum + area / 2) / area);
}

// The window means along a row for windows of up to 917 rows, whose sums
// need 64 bits: from the column sums, through 64-bit prefix sums (width + 1
// values, overwritten). Smaller windows take WindowOrientationRows.h.
void WideTensorMeansScalar(const NInt* columns, NULong width, NULong radius, NLong* prefix, NInt* means);
void WideTensorMeansSse2(const NInt* columns, NULong width, NULong radius, NLong* prefix, NInt* means);

// The kernels for this machine.
inline void ExchangeGradientRows(const GradientRows* entering, const GradientRows* leaving, NULong width,
                                 const TensorColumns& sums) {
#if defined(__SSE2__)
  ExchangeGradientRowsSse2(entering, leaving, width, sums);
#else
  ExchangeGradientRowsScalar(entering, leaving, width, sums);
#endif
}

inline void WideTensorMeans(const NInt* columns, NULong width, NULong radius, NLong* prefix, NInt* means) {
#if defined(__SSE2__)
  WideTensorMeansSse2(columns, width, radius, prefix, means);
#else
  WideTensorMeansScalar(columns, width, radius, prefix, means);
#endif
}

}  // namespace nfe
