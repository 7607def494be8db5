// Reading colours out of 32-bit bitmaps (a window's, the composed screen, a
// test's own picture), top row first.
#pragma once

#include <gtest/gtest.h>

#include "platform/GdiObjects.h"

namespace logonuitest {

inline COLORREF PixelAt(const platform::gdi::BitmapPixels& pixels, int x, int y) {
  const BYTE* pixel = pixels.topRow + y * pixels.rowStep + 4 * x;
  return RGB(pixel[2], pixel[1], pixel[0]);
}

// One pixel; for many, read the rows once and use PixelAt.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  platform::gdi::BitmapPixels pixels{};
  EXPECT_TRUE(platform::gdi::GetBitmapPixels(bitmap, &pixels));
  return PixelAt(pixels, x, y);
}

}  // namespace logonuitest
