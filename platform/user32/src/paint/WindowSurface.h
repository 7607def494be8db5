// The 32-bit, top-down bitmaps that windows paint into.
#pragma once

#include "platform/WinUser.h"

namespace platform::user32 {

// A DIB section of at least 1 x 1 pixels; null with the last error set.
HBITMAP NewWindowSurface(int width, int height);

}  // namespace platform::user32
