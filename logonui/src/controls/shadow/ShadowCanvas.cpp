/*
 * Keeps one DIB section sized to the shadow and describes its memory as a top-down image.
 */
#include "controls/shadow/ShadowCanvas.h"

namespace zandrel {

bool ShadowCanvas::Fit(int width, int height) {
  if (bits_ != nullptr && size_.cx == width && size_.cy == height) return true;
  Release();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the layered window expects
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The old bitmap is already released, so after a failure bits_ is null and the next Fit tries
  // again.
  if (!memory_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)))
    return false;
  bits_ = static_cast<std::uint32_t*>(bits);
  size_ = {width, height};
  return true;
}

ShadowPixels ShadowCanvas::Pixels() const {
  // Rows of 32-bit pixels have no padding, so the step is the width. For 4 x 3, row 0 starts at
  // pixel 8 and the step is -4.
  return {bits_ + static_cast<std::ptrdiff_t>(size_.cy - 1) * size_.cx, -size_.cx};
}

void ShadowCanvas::Release() {
  memory_.Reset();
  bits_ = nullptr;
  size_ = {};
}

}  // namespace zandrel
