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
  double u = columns.uFromX[x] + terms.uFromY;
  double v = columns.vFromX[x] + terms.vFromY;
  if (columns.uFromZ != nullptr) {
    u += columns.uFromZ[x];
    v += columns.vFromZ[x];
  }
  return SampleBilinear(source, u + terms.uOffset, v + terms.vOffset);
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

// Depth: whether the columns carry depth terms.
template <bool Depth>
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
    __m128d u = _mm_add_pd(_mm_loadu_pd(columns_.uFromX + x), uFromY_);
    __m128d v = _mm_add_pd(_mm_loadu_pd(columns_.vFromX + x), vFromY_);
    if constexpr (Depth) {
      u = _mm_add_pd(u, _mm_loadu_pd(columns_.uFromZ + x));
      v = _mm_add_pd(v, _mm_loadu_pd(columns_.vFromZ + x));
    }
    return {_mm_add_pd(u, uOffset_), _mm_add_pd(v, vOffset_)};
  }

 private:
  // Copies: the row's byte stores could alias the caller's fields, which
  // would otherwise be read again for every pixel.
  const WarpColumns columns_;
  __m128d uFromY_, vFromY_, uOffset_, vOffset_;
};

// Four positions with their truncations toward zero (0x80000000 for a NaN
// or a value beyond 32 bits).
struct FourPositions {
  PositionPair first;
  PositionPair second;
  __m128i columns;
  __m128i lines;

  FourPositions(const PositionPair& a, const PositionPair& b)
      : first(a),
        second(b),
        columns(_mm_unpacklo_epi64(_mm_cvttpd_epi32(a.u), _mm_cvttpd_epi32(b.u))),
        lines(_mm_unpacklo_epi64(_mm_cvttpd_epi32(a.v), _mm_cvttpd_epi32(b.v))) {}
};

// Whether all four neighbours of four positions lie inside the source: the
// positions have their sign bits clear (so -0.0 counts as outside, which
// only sends it the scalar way) and truncate to a column and a line before
// the last, compared as unsigned numbers. For a position of at least 0 the
// truncation is the floor, and the floor is at most width - 2 exactly when
// the position is below width - 1.
class InsideTest {
 public:
  // A source at least 2 x 2.
  explicit InsideTest(const nfeatures::GrayRaster& source)
      : lastColumn_(_mm_set1_epi32(static_cast<NInt>((source.width - 2) ^ 0x80000000u))),
        lastLine_(_mm_set1_epi32(static_cast<NInt>((source.height - 2) ^ 0x80000000u))) {}

  bool Holds(const FourPositions& p) const {
    const __m128i bias = _mm_set1_epi32(static_cast<NInt>(0x80000000u));
    const __m128i beyond =
        _mm_or_si128(_mm_cmpgt_epi32(_mm_xor_si128(p.columns, bias), lastColumn_),
                     _mm_cmpgt_epi32(_mm_xor_si128(p.lines, bias), lastLine_));
    const int signs = _mm_movemask_pd(p.first.u) | _mm_movemask_pd(p.second.u) | _mm_movemask_pd(p.first.v) |
                      _mm_movemask_pd(p.second.v);
    return (_mm_movemask_epi8(beyond) | signs) == 0;
  }

 private:
  __m128i lastColumn_, lastLine_;
};

// Both lanes of each coordinate converted to doubles: lanes 0-1 and 2-3.
__m128d LowPair(__m128i values) { return _mm_cvtepi32_pd(values); }
__m128d HighPair(__m128i values) {
  return _mm_cvtepi32_pd(_mm_shuffle_epi32(values, _MM_SHUFFLE(3, 2, 3, 2)));
}

// The two neighbours at the top left of each of four positions, one
// little-endian 16-bit load each (the left one in the low byte), zero
// extended into the lanes of a vector.
struct NeighbourRows {
  __m128i top;
  __m128i bottom;
};

[[gnu::always_inline]] inline NeighbourRows LoadNeighbours(const nfeatures::GrayRaster& source, __m128i columns, __m128i lines) {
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
// is the floor. The corner terms are exact integers, formed four at a time;
// the doubles are formed two at a time in the scalar order.
[[gnu::always_inline]] inline void SampleFourInside(const nfeatures::GrayRaster& source, const FourPositions& p, NByte* out) {
  const auto [top, bottom] = LoadNeighbours(source, p.columns, p.lines);
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i p00 = _mm_and_si128(top, low), p10 = _mm_srli_epi32(top, 8);
  const __m128i p01 = _mm_and_si128(bottom, low), p11 = _mm_srli_epi32(bottom, 8);
  const __m128i alongX = _mm_sub_epi32(p10, p00), alongY = _mm_sub_epi32(p01, p00);
  const __m128i cross = _mm_sub_epi32(_mm_sub_epi32(_mm_add_epi32(p00, p11), p10), p01);

  const auto sample = [](const PositionPair& position, __m128d wholeU, __m128d wholeV, __m128d base,
                         __m128d dx, __m128d dy, __m128d dxy) {
    const __m128d fx = _mm_sub_pd(position.u, wholeU);
    const __m128d fy = _mm_sub_pd(position.v, wholeV);
    __m128d value = _mm_add_pd(base, _mm_mul_pd(fx, dx));
    value = _mm_add_pd(value, _mm_mul_pd(fy, dy));
    value = _mm_add_pd(value, _mm_mul_pd(_mm_mul_pd(fx, fy), dxy));
    return _mm_cvttpd_epi32(value);
  };
  const __m128i firstBytes = sample(p.first, LowPair(p.columns), LowPair(p.lines), LowPair(p00), LowPair(alongX),
                                    LowPair(alongY), LowPair(cross));
  const __m128i secondBytes = sample(p.second, HighPair(p.columns), HighPair(p.lines), HighPair(p00),
                                     HighPair(alongX), HighPair(alongY), HighPair(cross));
  // Values lie in (-1, 256), so their truncations are bytes already and the
  // saturating packs keep them.
  const __m128i values = _mm_unpacklo_epi64(firstBytes, secondBytes);
  const __m128i words = _mm_packs_epi32(values, values);
  const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  std::memcpy(out, &packed, sizeof packed);
}

template <bool Depth>
void WarpRowOfPositions(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                        NByte* row, NUInt width) {
  const nfeatures::GrayRaster raster = source;  // a copy, for the reason PairPositions gives
  const PairPositions<Depth> positions(columns, terms);
  const InsideTest inside(raster);
  constexpr std::uint32_t kAllVisible = 0x01010101;
  // The last pixels as a group that overlaps the one before: each pixel
  // depends only on its column, so writing one twice gives the same byte.
  // One call site keeps the group inline, its constants in registers.
  for (NUInt x = 0;; x += 4) {
    const NUInt first = x + 4 <= width ? x : width - 4;
    std::uint32_t visible;
    std::memcpy(&visible, columns.visible + first, sizeof visible);
    const FourPositions four(positions.At(first), positions.At(first + 2));
    if (visible == kAllVisible && inside.Holds(four)) {
      SampleFourInside(raster, four, row + first);
    } else {
      for (NUInt lane = first; lane < first + 4; ++lane) row[lane] = WarpPixel(raster, columns, terms, lane);
    }
    if (first + 4 == width) break;
  }
}

}  // namespace

void WarpRowSse2(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                 NByte* row, NUInt width) {
  // The vector conversions are 32-bit; a source narrower or lower than 2
  // has no position inside.
  if (source.width > INT32_MAX || source.height > INT32_MAX || source.width < 2 || source.height < 2 ||
      width < 4) {
    WarpRowScalar(source, columns, terms, row, width);
    return;
  }
  if (columns.uFromZ != nullptr) {
    WarpRowOfPositions<true>(source, columns, terms, row, width);
  } else {
    WarpRowOfPositions<false>(source, columns, terms, row, width);
  }
}
#endif

}  // namespace nle
