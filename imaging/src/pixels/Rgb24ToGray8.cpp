// RGB24 to GRAY8, the conversion every camera frame goes through: a scalar
// form for any layout and SSE2 forms for interleaved and planar rows.
#include <emmintrin.h>

#include "pixels/FastConverters.h"
#include "pixels/UnalignedSse2.h"
#include "pixels/VectorInline.h"

namespace {

// The gray of a pixel is floor(s / 1000) with s = 299 R + 587 G + 114 B + 500
// < 2^18, which _mm_madd_epi16 sums in 32-bit lanes. floor(s / 1000) =
// floor(t / 125) with t = floor(s / 8) < 2^15, and floor(t / 125) =
// (t * 33555) >> 22 exactly, because 33555 * 125 - 2^22 = 71 and 71 t < 2^22.
// Pixels are handled in pairs (p, q) whose t share a 32-bit lane: p in the
// low half, q in the high half, which keeps them in order without shuffles.
N_VECTOR_INLINE __m128i EighthsOfPairs(__m128i sumP, __m128i sumQ) {
  const __m128i highHalves = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
  return _mm_or_si128(_mm_srli_epi32(sumP, 3), _mm_and_si128(_mm_slli_epi32(sumQ, 13), highHalves));
}

// Gray of 16 pixels from their t in two vectors of 16-bit lanes, in order.
N_VECTOR_INLINE __m128i GrayOfEighths(__m128i low, __m128i high) {
  const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(33555));
  return _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, reciprocal), 6),
                          _mm_srli_epi16(_mm_mulhi_epu16(high, reciprocal), 6));
}

// t of 4 pixel pairs whose samples are zero-extended to 16 bits as
// (R_p, G_p), (B_p, R_q) and (G_q, B_q) in each 32-bit lane.
N_VECTOR_INLINE __m128i EighthsOfSamplePairs(__m128i redGreenP, __m128i blueRed,
                                             __m128i greenBlueQ) {
  const __m128i bias = _mm_set1_epi32(500);
  const __m128i sumP =
      _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(redGreenP, _mm_set1_epi32(587 << 16 | 299)),
                                  _mm_madd_epi16(blueRed, _mm_set1_epi32(114))),
                    bias);
  const __m128i sumQ =
      _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(greenBlueQ, _mm_set1_epi32(114 << 16 | 587)),
                                  _mm_madd_epi16(blueRed, _mm_set1_epi32(299 << 16))),
                    bias);
  return EighthsOfPairs(sumP, sumQ);
}

// t of 4 pixel pairs given as 4-byte groups R_p R_q G_p G_q and B_p B_q 1 1:
// masking and shifting the 16-bit lanes separates p from q.
N_VECTOR_INLINE __m128i EighthsOfChannelPairs(__m128i redGreen, __m128i blueOne) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  const __m128i redGreenWeights = _mm_set1_epi32(587 << 16 | 299);
  const __m128i blueBiasWeights = _mm_set1_epi32(500 << 16 | 114);
  const __m128i sumP =
      _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(redGreen, lowBytes), redGreenWeights),
                    _mm_madd_epi16(_mm_and_si128(blueOne, lowBytes), blueBiasWeights));
  const __m128i sumQ = _mm_add_epi32(_mm_madd_epi16(_mm_srli_epi16(redGreen, 8), redGreenWeights),
                                     _mm_madd_epi16(_mm_srli_epi16(blueOne, 8), blueBiasWeights));
  return EighthsOfPairs(sumP, sumQ);
}

// Gray of 16 pixels given as one vector per channel, in the same order.
N_VECTOR_INLINE __m128i GrayOfChannels(__m128i red, __m128i green, __m128i blue) {
  const __m128i one = _mm_set1_epi8(1);
  return GrayOfEighths(
      EighthsOfChannelPairs(_mm_unpacklo_epi16(red, green), _mm_unpacklo_epi16(blue, one)),
      EighthsOfChannelPairs(_mm_unpackhi_epi16(red, green), _mm_unpackhi_epi16(blue, one)));
}

using nraster::LoadUnaligned;
using nraster::StoreUnaligned;

constexpr std::size_t kInterleavedBlock = 32;
constexpr std::size_t kPlanarBlock = 16;

// One round of 16-bit interleaving of vector i with vector i + 3.
N_VECTOR_INLINE void InterleaveWords(__m128i (&v)[6]) {
  const __m128i a[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
  for (int i = 0; i < 3; ++i) {
    v[2 * i] = _mm_unpacklo_epi16(a[i], a[i + 3]);
    v[2 * i + 1] = _mm_unpackhi_epi16(a[i], a[i + 3]);
  }
}

// The 8 bytes of the low or high half, zero-extended to 16-bit samples.
N_VECTOR_INLINE __m128i WidenLow(__m128i bytes) {
  return _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
}
N_VECTOR_INLINE __m128i WidenHigh(__m128i bytes) {
  return _mm_unpackhi_epi8(bytes, _mm_setzero_si128());
}

// 32 interleaved pixels (96 bytes) to gray. Two pixels p, q are three 16-bit
// words: RG = R_p G_p, BR = B_p R_q and GB = G_q B_q. Two rounds of
// interleaving vector i with vector i + 3 leave in every 64-bit half one kind
// of word of four pairs (low half | high half):
//   v0 = RG | BR of pairs 0 4 8 12     v3 = RG | BR of pairs 2 6 10 14
//   v1 = GB of 0 4 8 12 | RG of 1 5 9 13     v4 = the same for 2 6 10 14, 3 7 11 15
//   v2 = BR | GB of pairs 1 5 9 13     v5 = BR | GB of pairs 3 7 11 15
N_VECTOR_INLINE void Gray32Interleaved(const NByte* rgb, NByte* gray) {
  __m128i v[6] = {LoadUnaligned(rgb),      LoadUnaligned(rgb + 16), LoadUnaligned(rgb + 32),
                  LoadUnaligned(rgb + 48), LoadUnaligned(rgb + 64), LoadUnaligned(rgb + 80)};
  InterleaveWords(v);
  InterleaveWords(v);
  // Two gray bytes per pair: pairs 0 4 8 12 1 5 9 13 and 2 6 10 14 3 7 11 15.
  const __m128i pairs0And1 =
      GrayOfEighths(EighthsOfSamplePairs(WidenLow(v[0]), WidenHigh(v[0]), WidenLow(v[1])),
                    EighthsOfSamplePairs(WidenHigh(v[1]), WidenLow(v[2]), WidenHigh(v[2])));
  const __m128i pairs2And3 =
      GrayOfEighths(EighthsOfSamplePairs(WidenLow(v[3]), WidenHigh(v[3]), WidenLow(v[4])),
                    EighthsOfSamplePairs(WidenHigh(v[4]), WidenLow(v[5]), WidenHigh(v[5])));
  // Pairs 0 2 4 ... 14 and 1 3 5 ... 15, then every pair in order.
  const __m128i evenPairs = _mm_unpacklo_epi16(pairs0And1, pairs2And3);
  const __m128i oddPairs = _mm_unpackhi_epi16(pairs0And1, pairs2And3);
  StoreUnaligned(gray, _mm_unpacklo_epi16(evenPairs, oddPairs));
  StoreUnaligned(gray + 16, _mm_unpackhi_epi16(evenPairs, oddPairs));
}

}  // namespace

namespace nraster {

void Rgb24ToGray8Scalar(const NByte* const rgbChannels[3], std::size_t srcStep, NByte* gray,
                        std::size_t dstStep, std::size_t count) {
  const NByte* red = rgbChannels[0];
  const NByte* green = rgbChannels[1];
  const NByte* blue = rgbChannels[2];
  for (std::size_t i = 0; i < count; ++i) {
    gray[i * dstStep] = GrayOfRgb(red[i * srcStep], green[i * srcStep], blue[i * srcStep]);
  }
}

void Rgb24ToGray8InterleavedSse2(const NByte* rgb, NByte* gray, std::size_t count) {
  const std::size_t blocked = count - count % kInterleavedBlock;
  for (std::size_t i = 0; i < blocked; i += kInterleavedBlock) {
    Gray32Interleaved(rgb + 3 * i, gray + i);
  }
  const NByte* const rest[3] = {rgb + 3 * blocked, rgb + 3 * blocked + 1, rgb + 3 * blocked + 2};
  Rgb24ToGray8Scalar(rest, 3, gray + blocked, 1, count - blocked);
}

void Rgb24ToGray8PlanarSse2(const NByte* const rgbPlanes[3], NByte* gray, std::size_t count) {
  const std::size_t blocked = count - count % kPlanarBlock;
  for (std::size_t i = 0; i < blocked; i += kPlanarBlock) {
    StoreUnaligned(gray + i,
                   GrayOfChannels(LoadUnaligned(rgbPlanes[0] + i), LoadUnaligned(rgbPlanes[1] + i),
                                  LoadUnaligned(rgbPlanes[2] + i)));
  }
  const NByte* const rest[3] = {rgbPlanes[0] + blocked, rgbPlanes[1] + blocked,
                                rgbPlanes[2] + blocked};
  Rgb24ToGray8Scalar(rest, 1, gray + blocked, 1, count - blocked);
}

}  // namespace nraster
