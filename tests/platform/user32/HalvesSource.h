// Sources for UpdateLayeredWindow: a 32-bit bitmap in a memory context of
// its own, its left half of one pixel value and its right half of another.
#pragma once

#include <gtest/gtest.h>

#include "platform/GdiDrawing.h"
#include "platform/WinUser.h"

class HalvesSource {
 public:
  HalvesSource(DWORD left, DWORD right, SIZE size = SIZE{40, 20}) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(bitmap_, nullptr);
    auto* pixels = static_cast<DWORD*>(bits);
    for (LONG i = 0; pixels != nullptr && i < size.cx * size.cy; ++i)
      pixels[i] = i % size.cx < size.cx / 2 ? left : right;
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  HalvesSource(const HalvesSource&) = delete;
  HalvesSource& operator=(const HalvesSource&) = delete;
  ~HalvesSource() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};
