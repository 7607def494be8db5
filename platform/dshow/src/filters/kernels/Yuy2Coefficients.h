// BT.601 video-range YUV to RGB in 16-bit fixed point, as SSE2 multiplies
// eight lanes at once: luma and chroma offsets scaled by 2^7, each product
// the high half of a 16 x 16-bit multiplication by a coefficient in units
// of 2^-14 (blue's, past 2, in units of 2^-13 and doubled after), so that
// every term is in units of 1/32. The scalar twin does the same integer
// steps, so their bytes agree.
#pragma once

#include <cstdint>

namespace platform::dshow::kernels {

inline constexpr int kInputShift = 7;
inline constexpr int kOutputShift = 5;
inline constexpr std::int16_t kLumaScale = 19077;   // 1.164383 * 2^14 (255 / 219)
inline constexpr std::int16_t kCrToRed = 26149;     // 1.596027 * 2^14
inline constexpr std::int16_t kCrToGreen = -13320;  // -0.812968 * 2^14
inline constexpr std::int16_t kCbToGreen = -6419;   // -0.391762 * 2^14
inline constexpr std::int16_t kCbToBlue = 16525;    // 2.017232 * 2^13

// The high half of the signed product, as _mm_mulhi_epi16 gives it.
constexpr int MulHigh(int value, std::int16_t coefficient) { return (value * coefficient) >> 16; }

}  // namespace platform::dshow::kernels
