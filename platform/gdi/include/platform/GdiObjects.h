// What the GDI layer offers beyond the Win32 functions: the count of live
// objects for leak checks, and a bitmap's pixels as stored, for callers that
// take a picture of what was drawn (a PNG of the screen) without converting.
#pragma once

#include <cstddef>

#include "platform/GdiApi.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"

namespace platform::gdi {

// The bitmaps, device contexts and brushes that exist, stock objects left out.
WINGDIAPI std::size_t LiveGdiObjectCount();

// A bitmap's rows as stored, from the top row down: row y starts at
// topRow + y * rowStep. Valid until the bitmap is deleted; read while no
// other thread draws into the bitmap (a screen the caller composed).
struct BitmapPixels {
  LONG width;
  LONG height;
  WORD bitsPerPixel;
  const BYTE* topRow;
  std::ptrdiff_t rowStep;
};

// FALSE with ERROR_INVALID_HANDLE for a handle that is no bitmap.
WINGDIAPI BOOL GetBitmapPixels(HBITMAP bitmap, BitmapPixels* pixels);

// The stored value of the pixel at `at` of a 32-bit bitmap, read while no
// call draws into the bitmap, so that it may be one another thread paints.
// FALSE with ERROR_INVALID_HANDLE for a handle that is no bitmap, and with
// ERROR_INVALID_PARAMETER for another depth or a point outside it.
WINGDIAPI BOOL ReadPixelValue(HBITMAP bitmap, POINT at, DWORD* value);

}  // namespace platform::gdi
