#include "face/normalise/WarpRows.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nle {

namespace {

// Bilinear sample at (u, v). For u0 = floor(u) all four neighbours lie
// inside when 0 <= u0 < width - 1, that is 0 <= u < width - 1; within that
// range the conversion is the floor.
NByte SampleBilinear(const GrayRaster& source, double u, double v) {
  if (!(u >= 0.0 && v >= 0.0 && u < source.width - 1.0 && v < source.height - 1.0)) return 0;
  const auto column = static_cast<NUInt>(u), line = static_cast<NUInt>(v);
  const NByte* top = source.Row(line) + column;
  const NByte* bottom = top + source.stride;
  const double fx = u - column, fy = v - line;
  const int p00 = top[0], p10 = top[1], p01 = bottom[0], p11 = bottom[1];
  const double value =
      p00 + fx * (p10 - p00) + fy * (p01 - p00) + fx * fy * (p00 + p11 - p10 - p01);
  return static_cast<NByte>(value);
}

NByte WarpPixel(const GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                NUInt x) {
  if (columns.visible[x] == 0) return 0;
  return SampleBilinear(source,
                        columns.uFromX[x] + terms.uFromY + columns.uFromZ[x] + terms.uOffset,
                        columns.vFromX[x] + terms.vFromY + columns.vFromZ[x] + terms.vOffset);
}

}  // namespace

void WarpRowScalar(const GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                   NByte* row, NUInt width) {
  for (NUInt x = 0; x < width; ++x) row[x] = WarpPixel(source, columns, terms, x);
}

#if defined(__SSE2__)
void WarpRowSse2(const GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                 NByte* row, NUInt width) {
  const __m128d uFromY = _mm_set1_pd(terms.uFromY), vFromY = _mm_set1_pd(terms.vFromY);
  const __m128d uOffset = _mm_set1_pd(terms.uOffset), vOffset = _mm_set1_pd(terms.vOffset);
  const __m128d zero = _mm_setzero_pd();
  const __m128d uLimit = _mm_set1_pd(source.width - 1.0);
  const __m128d vLimit = _mm_set1_pd(source.height - 1.0);
  // The vector conversions are 32-bit.
  if (source.width > INT32_MAX || source.height > INT32_MAX) {
    WarpRowScalar(source, columns, terms, row, width);
    return;
  }
  NUInt x = 0;
  for (; x + 2 <= width; x += 2) {
    if ((columns.visible[x] & columns.visible[x + 1]) == 0) {
      row[x] = WarpPixel(source, columns, terms, x);
      row[x + 1] = WarpPixel(source, columns, terms, x + 1);
      continue;
    }
    const __m128d u = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_loadu_pd(columns.uFromX + x), uFromY),
                                            _mm_loadu_pd(columns.uFromZ + x)),
                                 uOffset);
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_loadu_pd(columns.vFromX + x), vFromY),
                                            _mm_loadu_pd(columns.vFromZ + x)),
                                 vOffset);
    // Ordered comparisons: a NaN position is outside.
    const __m128d inside = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(u, zero), _mm_cmpge_pd(v, zero)),
                                      _mm_and_pd(_mm_cmplt_pd(u, uLimit), _mm_cmplt_pd(v, vLimit)));
    const int insideMask = _mm_movemask_pd(inside);
    if (insideMask != 3) {
      row[x] = WarpPixel(source, columns, terms, x);
      row[x + 1] = WarpPixel(source, columns, terms, x + 1);
      continue;
    }
    // Both positions are inside: truncation is the floor and fits 32 bits.
    const __m128i wholeU = _mm_cvttpd_epi32(u);
    const __m128i wholeV = _mm_cvttpd_epi32(v);
    const __m128d fx = _mm_sub_pd(u, _mm_cvtepi32_pd(wholeU));
    const __m128d fy = _mm_sub_pd(v, _mm_cvtepi32_pd(wholeV));
    int corners[2][4];
    for (int lane = 0; lane < 2; ++lane) {
      const auto column =
          static_cast<NUInt>(_mm_cvtsi128_si32(lane == 0 ? wholeU : _mm_srli_si128(wholeU, 4)));
      const auto line =
          static_cast<NUInt>(_mm_cvtsi128_si32(lane == 0 ? wholeV : _mm_srli_si128(wholeV, 4)));
      const NByte* top = source.Row(line) + column;
      const NByte* bottom = top + source.stride;
      const int p00 = top[0], p10 = top[1], p01 = bottom[0], p11 = bottom[1];
      corners[lane][0] = p00;
      corners[lane][1] = p10 - p00;
      corners[lane][2] = p01 - p00;
      corners[lane][3] = p00 + p11 - p10 - p01;
    }
    const auto pair = [&](int term) { return _mm_set_pd(corners[1][term], corners[0][term]); };
    __m128d value = _mm_add_pd(pair(0), _mm_mul_pd(fx, pair(1)));
    value = _mm_add_pd(value, _mm_mul_pd(fy, pair(2)));
    value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(fx, fy), pair(3)));
    // Values lie in (-1, 256): truncation to an integer is the byte's.
    const __m128i bytes = _mm_cvttpd_epi32(value);
    row[x] = static_cast<NByte>(_mm_cvtsi128_si32(bytes));
    row[x + 1] = static_cast<NByte>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
  }
  for (; x < width; ++x) row[x] = WarpPixel(source, columns, terms, x);
}
#endif

}  // namespace nle
