/*
 * Converts one row at a time with plain integers, clamping each YUY2 channel explicitly, while the
 * BGRX path only copies three bytes of four.
 */
#include "src/filters/kernels/RowKernels.h"
#include "src/filters/kernels/Yuy2Coefficients.h"

namespace platform::dshow::kernels {

namespace {

BYTE ToByte(int sum) {
  // Adding half a unit, 16, rounds to nearest before the shift by 5: 8159 becomes 8175 >> 5 = 255.
  const int value = (sum + (1 << (kOutputShift - 1))) >> kOutputShift;
  return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

void Yuy2ToBgrRowScalar(const BYTE* yuy2, BYTE* bgr, std::size_t width) {
  for (std::size_t pair = 0; pair < width / 2; ++pair, yuy2 += 4, bgr += 6) {
    const int u = (yuy2[1] - 128) << kInputShift;
    const int v = (yuy2[3] - 128) << kInputShift;
    const int red = MulHigh(v, kCrToRed);
    const int green = MulHigh(u, kCbToGreen) + MulHigh(v, kCrToGreen);
    const int blue = MulHigh(u, kCbToBlue) * 2;
    for (int half = 0; half < 2; ++half) {
      // Both pixels share the chroma terms; luma 235 gives 219 << 7 = 28032, then 28032 * 19077 >>
      // 16 = 8159.
      const int y = MulHigh((yuy2[2 * half] - 16) << kInputShift, kLumaScale);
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
