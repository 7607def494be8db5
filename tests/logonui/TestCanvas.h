// A top-down 32-bit bitmap in a memory context of its own, filled with one
// colour: what the drawing tests draw into and read back, and the pictures
// they hand to the controls.
#pragma once

#include <utility>

#include "logonui/BitmapPixels.h"
#include "platform/GdiDrawing.h"
#include "platform/WinGdi.h"

namespace logonuitest {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, width, height};
    const HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  HDC Dc() const { return dc_; }
  // A bitmap is selected into one context at a time: this frees it for
  // another.
  void Unselect() { SelectObject(dc_, previous_); }
  HBITMAP Bitmap() const { return bitmap_; }
  // Hands the bitmap over to a new owner.
  HBITMAP Take() {
    Unselect();
    return std::exchange(bitmap_, nullptr);
  }
  COLORREF At(int x, int y) const { return BitmapPixel(bitmap_, x, y); }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace logonuitest
