#include "controls/shadow/ShadowCanvas.h"

namespace zandrel {

bool ShadowCanvas::Fit(int width, int height) {
  if (bitmap_ != nullptr && size_.cx == width && size_.cy == height) return true;
  Release();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the layered window expects
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) return false;
  bits_ = static_cast<std::uint32_t*>(bits);
  size_ = {width, height};
  dc_ = CreateCompatibleDC(nullptr);
  previous_ = SelectObject(dc_, bitmap_);
  return true;
}

ShadowPixels ShadowCanvas::Pixels() const {
  return {bits_ + static_cast<std::ptrdiff_t>(size_.cy - 1) * size_.cx, -size_.cx};
}

void ShadowCanvas::Release() {
  if (bitmap_ == nullptr) return;
  SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  previous_ = nullptr;
  bits_ = nullptr;
  size_ = {};
}

}  // namespace zandrel
