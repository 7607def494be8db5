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

SIZE ShownSize(SIZE window, SIZE screen) {
  return SIZE{std::clamp(window.cx, LONG{0}, screen.cx), std::clamp(window.cy, LONG{0}, screen.cy)};
}

}  // namespace platform::user32
