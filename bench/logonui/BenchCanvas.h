// A top-down 32-bit DIB section with a memory context beside it: the
// pictures and targets of the logon user interface's drawing benchmarks.
#pragma once

#include <utility>

#include "platform/GdiDrawing.h"
#include "platform/WinGdi.h"
#include "support/PeerComparison.h"

namespace bench {

struct Canvas {
  Canvas(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bench::Check(bitmap != nullptr, "CreateDIBSection");
    dc = CreateCompatibleDC(nullptr);
  }
  ~Canvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // Hands the bitmap over to a new owner.
  HBITMAP Take() { return std::exchange(bitmap, nullptr); }

  void* bits = nullptr;
  HBITMAP bitmap;
  HDC dc;
};

}  // namespace bench
