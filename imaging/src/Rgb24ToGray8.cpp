// RGB24 to GRAY8, the conversion every camera frame goes through: a scalar
// form for any layout and SSE2 forms for interleaved and planar rows.
#include <emmintrin.h>

#include "FastConverters.h"

namespace {

// Gray of 8 pixels, given their bytes as R0 G0 R1 G1 ... and B0 1 B1 1 ...
// _mm_madd_epi16 gives s = 299 R + 587 G + 114 B + 500 (< 2^18) in 32-bit
// lanes. Then floor(s / 1000) = floor(t / 125) with t = floor(s / 8) < 2^15,
// and floor(t / 125) = (t * 33555) >> 22 exactly, because
// 33555 * 125 - 2^22 = 71 and 71 t < 2^22.
__m128i GrayOf8(__m128i redGreen, __m128i blueOne) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i redGreenWeights = _mm_set1_epi32(587 << 16 | 299);
  const __m128i blueBiasWeights = _mm_set1_epi32(500 << 16 | 114);
  const __m128i sumLow =
      _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(redGreen, zero), redGreenWeights),
                    _mm_madd_epi16(_mm_unpacklo_epi8(blueOne, zero), blueBiasWeights));
  const __m128i sumHigh =
      _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(redGreen, zero), redGreenWeights),
                    _mm_madd_epi16(_mm_unpackhi_epi8(blueOne, zero), blueBiasWeights));
  const __m128i eighths = _mm_packs_epi32(_mm_srli_epi32(sumLow, 3), _mm_srli_epi32(sumHigh, 3));
  return _mm_srli_epi16(_mm_mulhi_epu16(eighths, _mm_set1_epi16(static_cast<short>(33555))), 6);
}

// Gray of 16 pixels given as one vector per channel.
__m128i GrayOf16(__m128i red, __m128i green, __m128i blue) {
  const __m128i one = _mm_set1_epi8(1);
  const __m128i low = GrayOf8(_mm_unpacklo_epi8(red, green), _mm_unpacklo_epi8(blue, one));
  const __m128i high = GrayOf8(_mm_unpackhi_epi8(red, green), _mm_unpackhi_epi8(blue, one));
  return _mm_packus_epi16(low, high);
}

__m128i Load(const NByte* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void Store(NByte* at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); }

constexpr std::size_t kInterleavedBlock = 32;
constexpr std::size_t kPlanarBlock = 16;

// 32 interleaved pixels (96 bytes) to gray. Four rounds of byte interleaving
// of vector i with vector i + 3 sort the bytes by channel: the result holds
// red, green and blue of the even pixels 0, 2, ..., 30, then of the odd ones.
void Gray32Interleaved(const NByte* rgb, NByte* gray) {
  __m128i v[6];
  for (int i = 0; i < 6; ++i) v[i] = Load(rgb + 16 * i);
  for (int round = 0; round < 4; ++round) {
    const __m128i a[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    for (int i = 0; i < 3; ++i) {
      v[2 * i] = _mm_unpacklo_epi8(a[i], a[i + 3]);
      v[2 * i + 1] = _mm_unpackhi_epi8(a[i], a[i + 3]);
    }
  }
  const __m128i even = GrayOf16(v[0], v[1], v[2]);
  const __m128i odd = GrayOf16(v[3], v[4], v[5]);
  Store(gray, _mm_unpacklo_epi8(even, odd));
  Store(gray + 16, _mm_unpackhi_epi8(even, odd));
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
    Store(gray + i,
          GrayOf16(Load(rgbPlanes[0] + i), Load(rgbPlanes[1] + i), Load(rgbPlanes[2] + i)));
  }
  const NByte* const rest[3] = {rgbPlanes[0] + blocked, rgbPlanes[1] + blocked,
                                rgbPlanes[2] + blocked};
  Rgb24ToGray8Scalar(rest, 1, gray + blocked, 1, count - blocked);
}

}  // namespace nraster
