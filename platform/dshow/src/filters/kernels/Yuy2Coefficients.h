// BT.601 video-range YUV to RGB, in single precision: the scalar and SSE2
// kernels do the same operations in the same order, so their bytes agree.
#pragma once

namespace platform::dshow::kernels {

inline constexpr float kLumaScale = 1.164383f;   // 255 / 219
inline constexpr float kCrToRed = 1.596027f;
inline constexpr float kCrToGreen = -0.812968f;
inline constexpr float kCbToGreen = -0.391762f;
inline constexpr float kCbToBlue = 2.017232f;

}  // namespace platform::dshow::kernels
