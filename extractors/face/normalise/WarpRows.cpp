#include "face/normalise/WarpRows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nle {

namespace {

// Bilinear sample at (u, v). For u0 = floor(u) all four neighbours lie
// inside when 0 <= u0 < width - 1, that is 0 <= u < width - 1; within that
// range the conversion is the floor.
NByte SampleBilinear(const nfeatures::GrayRaster& source, double u, double v) {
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

NByte WarpPixel(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                NUInt x) {
  if (columns.visible[x] == 0) return 0;
  return SampleBilinear(source,
                        columns.uFromX[x] + terms.uFromY + columns.uFromZ[x] + terms.uOffset,
                        columns.vFromX[x] + terms.vFromY + columns.vFromZ[x] + terms.vOffset);
}

}  // namespace

void WarpRowScalar(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                   NByte* row, NUInt width) {
  for (NUInt x = 0; x < width; ++x) row[x] = WarpPixel(source, columns, terms, x);
}

#if defined(__SSE2__)
namespace {

// The positions of two target pixels: the column terms loaded from x.
struct PositionPair {
  __m128d u;
  __m128d v;
};

class PairPositions {
 public:
  PairPositions(const WarpColumns& columns, const WarpRowTerms& terms)
      : columns_(columns),
        uFromY_(_mm_set1_pd(terms.uFromY)),
        vFromY_(_mm_set1_pd(terms.vFromY)),
        uOffset_(_mm_set1_pd(terms.uOffset)),
        vOffset_(_mm_set1_pd(terms.vOffset)) {}

  // Summed in the scalar kernel's order, so each lane has its bits.
  PositionPair At(NUInt x) const {
    const __m128d u = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_loadu_pd(columns_.uFromX + x), uFromY_),
                   _mm_loadu_pd(columns_.uFromZ + x)),
        uOffset_);
    const __m128d v = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_loadu_pd(columns_.vFromX + x), vFromY_),
                   _mm_loadu_pd(columns_.vFromZ + x)),
        vOffset_);
    return {u, v};
  }

 private:
  // Copies: the row's byte stores could alias the caller's fields, which
  // would otherwise be read again for every pixel.
  const WarpColumns columns_;
  __m128d uFromY_, vFromY_, uOffset_, vOffset_;
};

// Both lanes of each coordinate converted to doubles: lanes 0-1 and 2-3.
__m128d LowPair(__m128i values) { return _mm_cvtepi32_pd(values); }
__m128d HighPair(__m128i values) {
  return _mm_cvtepi32_pd(_mm_shuffle_epi32(values, _MM_SHUFFLE(3, 2, 3, 2)));
}

// The two neighbours at the top left of each of four positions, one
// little-endian 16-bit load each (the left one in the low byte), zero
// extended into the lanes of a vector without passing through memory.
struct NeighbourRows {
  __m128i top;
  __m128i bottom;
};

NeighbourRows LoadNeighbours(const nfeatures::GrayRaster& source, __m128i columns, __m128i lines) {
  alignas(16) std::int32_t column[4], line[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(column), columns);
  _mm_store_si128(reinterpret_cast<__m128i*>(line), lines);
  const auto pair = [](const NByte* at) {
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  __m128i top = _mm_setzero_si128(), bottom = _mm_setzero_si128();
  const auto insert = [&]<int kLane>() {
    const NByte* at =
        source.Row(static_cast<NUInt>(line[kLane])) + static_cast<NUInt>(column[kLane]);
    top = _mm_insert_epi16(top, pair(at), 2 * kLane);
    bottom = _mm_insert_epi16(bottom, pair(at + source.stride), 2 * kLane);
  };
  insert.operator()<0>();
  insert.operator()<1>();
  insert.operator()<2>();
  insert.operator()<3>();
  return {top, bottom};
}

// Four pixels whose positions all lie inside the source, where truncation
// is the floor and fits 32 bits. The corner terms are exact integers, formed
// four at a time; the doubles are formed two at a time in the scalar order.
void SampleFourInside(const nfeatures::GrayRaster& source, const PositionPair& first,
                      const PositionPair& second, NByte* out) {
  const __m128i firstU = _mm_cvttpd_epi32(first.u), secondU = _mm_cvttpd_epi32(second.u);
  const __m128i firstV = _mm_cvttpd_epi32(first.v), secondV = _mm_cvttpd_epi32(second.v);
  const auto [top, bottom] = LoadNeighbours(source, _mm_unpacklo_epi64(firstU, secondU),
                                            _mm_unpacklo_epi64(firstV, secondV));
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i p00 = _mm_and_si128(top, low), p10 = _mm_srli_epi32(top, 8);
  const __m128i p01 = _mm_and_si128(bottom, low), p11 = _mm_srli_epi32(bottom, 8);
  const __m128i alongX = _mm_sub_epi32(p10, p00), alongY = _mm_sub_epi32(p01, p00);
  const __m128i cross = _mm_sub_epi32(_mm_sub_epi32(_mm_add_epi32(p00, p11), p10), p01);

  const auto sample = [](const PositionPair& position, __m128i wholeU, __m128i wholeV,
                         __m128d base, __m128d dx, __m128d dy, __m128d dxy) {
    const __m128d fx = _mm_sub_pd(position.u, _mm_cvtepi32_pd(wholeU));
    const __m128d fy = _mm_sub_pd(position.v, _mm_cvtepi32_pd(wholeV));
    __m128d value = _mm_add_pd(base, _mm_mul_pd(fx, dx));
    value = _mm_add_pd(value, _mm_mul_pd(fy, dy));
    value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(fx, fy), dxy));
    return _mm_cvttpd_epi32(value);
  };
  const __m128i firstBytes = sample(first, firstU, firstV, LowPair(p00), LowPair(alongX),
                                    LowPair(alongY), LowPair(cross));
  const __m128i secondBytes = sample(second, secondU, secondV, HighPair(p00), HighPair(alongX),
                                     HighPair(alongY), HighPair(cross));
  // Values lie in (-1, 256), so their truncations are bytes already and the
  // saturating packs keep them.
  const __m128i values = _mm_unpacklo_epi64(firstBytes, secondBytes);
  const __m128i words = _mm_packs_epi32(values, values);
  const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  std::memcpy(out, &packed, sizeof packed);
}

// Whether all four neighbours of both positions lie inside the source.
class InsideTest {
 public:
  explicit InsideTest(const nfeatures::GrayRaster& source)
      : uLimit_(_mm_set1_pd(source.width - 1.0)), vLimit_(_mm_set1_pd(source.height - 1.0)) {}

  bool Holds(const PositionPair& pair) const {
    // Ordered comparisons: a NaN position is outside.
    const __m128d zero = _mm_setzero_pd();
    const __m128d inside =
        _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(pair.u, zero), _mm_cmpge_pd(pair.v, zero)),
                   _mm_and_pd(_mm_cmplt_pd(pair.u, uLimit_), _mm_cmplt_pd(pair.v, vLimit_)));
    return _mm_movemask_pd(inside) == 3;
  }

 private:
  __m128d uLimit_, vLimit_;
};

}  // namespace

void WarpRowSse2(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                 NByte* row, NUInt width) {
  // The vector conversions are 32-bit.
  if (source.width > INT32_MAX || source.height > INT32_MAX) {
    WarpRowScalar(source, columns, terms, row, width);
    return;
  }
  const nfeatures::GrayRaster raster = source;  // a copy, for the reason PairPositions gives
  const PairPositions positions(columns, terms);
  const InsideTest inside(raster);
  constexpr std::uint32_t kAllVisible = 0x01010101;
  const auto warpFour = [&](NUInt x) {
    std::uint32_t visible;
    std::memcpy(&visible, columns.visible + x, sizeof visible);
    const PositionPair first = positions.At(x), second = positions.At(x + 2);
    if (visible == kAllVisible && inside.Holds(first) && inside.Holds(second)) {
      SampleFourInside(raster, first, second, row + x);
    } else {
      for (NUInt lane = x; lane < x + 4; ++lane) row[lane] = WarpPixel(raster, columns, terms, lane);
    }
  };
  if (width < 4) {
    WarpRowScalar(raster, columns, terms, row, width);
    return;
  }
  for (NUInt x = 0; x + 4 <= width; x += 4) warpFour(x);
  // The last pixels as a group that overlaps the one before: each pixel
  // depends only on its column, so writing one twice gives the same byte.
  if (width % 4 != 0) warpFour(width - 4);
}
#endif

}  // namespace nle
