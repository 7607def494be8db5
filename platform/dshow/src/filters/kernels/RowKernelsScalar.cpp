#include <cmath>

#include "src/filters/kernels/RowKernels.h"
#include "src/filters/kernels/Yuy2Coefficients.h"

namespace platform::dshow::kernels {

namespace {

// Rounds to nearest, ties to even, as the SSE2 conversion does.
BYTE ToByte(float value) {
  const long rounded = std::lrintf(value);
  return static_cast<BYTE>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

}  // namespace

void Yuy2ToBgrRowScalar(const BYTE* yuy2, BYTE* bgr, std::size_t width) {
  for (std::size_t pair = 0; pair < width / 2; ++pair, yuy2 += 4, bgr += 6) {
    const float u = static_cast<float>(yuy2[1] - 128);
    const float v = static_cast<float>(yuy2[3] - 128);
    const float red = v * kCrToRed;
    const float green = u * kCbToGreen + v * kCrToGreen;
    const float blue = u * kCbToBlue;
    for (int half = 0; half < 2; ++half) {
      const float y = static_cast<float>(yuy2[2 * half] - 16) * kLumaScale;
      bgr[3 * half] = ToByte(y + blue);
      bgr[3 * half + 1] = ToByte(y + green);
      bgr[3 * half + 2] = ToByte(y + red);
    }
  }
}

void BgrxToBgrRowScalar(const BYTE* bgrx, BYTE* bgr, std::size_t width) {
  for (std::size_t pixel = 0; pixel < width; ++pixel, bgrx += 4, bgr += 3) {
    bgr[0] = bgrx[0];
    bgr[1] = bgrx[1];
    bgr[2] = bgrx[2];
  }
}

}  // namespace platform::dshow::kernels
