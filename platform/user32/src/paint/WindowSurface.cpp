#include "paint/WindowSurface.h"

#include <algorithm>

namespace platform::user32 {

HBITMAP NewWindowSurface(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                    std::max(1, width),
                    -std::max(1, height),
                    1,
                    32,
                    BI_RGB,
                    0,
                    0,
                    0,
                    0,
                    0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace platform::user32
