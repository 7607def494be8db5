// A DIB section selected into a memory context of its own, for tests that
// draw and then read the pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/WinDef.h"

// Rectangles compare and print in test failures (found by their namespace).
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace gditest {

// 32-bit pixels (0x00RRGGBB) top-down; other depths through Row().
class Canvas {
 public:
  Canvas(LONG width, LONG height, WORD bits = 32) : width_(width), height_(height), bits_(bits) {
    Info info(width, -height, bits);
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &pixels, nullptr, 0);
    pixels_ = static_cast<BYTE*>(pixels);
    dc_ = CreateCompatibleDC(nullptr);
    stock_ = SelectObject(dc_, bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    SelectObject(dc_, stock_);
    EXPECT_TRUE(DeleteDC(dc_));
    EXPECT_TRUE(DeleteObject(bitmap_));
  }

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  LONG width() const { return width_; }
  LONG height() const { return height_; }
  BYTE* Row(LONG y) const { return pixels_ + DibStride(width_, bits_) * std::size_t(y); }
  std::uint32_t& at(LONG x, LONG y) { return reinterpret_cast<std::uint32_t*>(Row(y))[x]; }
  void Fill(const std::function<std::uint32_t(LONG, LONG)>& value) {
    for (LONG y = 0; y < height_; ++y) {
      for (LONG x = 0; x < width_; ++x) at(x, y) = value(x, y);
    }
  }
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> all;
    for (LONG y = 0; y < height_; ++y) {
      for (LONG x = 0; x < width_; ++x) all.push_back(at(x, y));
    }
    return all;
  }
  // The smallest rectangle holding every pixel that differs from `background`;
  // all zero when there is none.
  RECT InkBox(std::uint32_t background) {
    RECT box = {width_, height_, 0, 0};
    for (LONG y = 0; y < height_; ++y) {
      for (LONG x = 0; x < width_; ++x) {
        if (at(x, y) == background) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
    return box.right == 0 ? RECT{0, 0, 0, 0} : box;
  }

 private:
  LONG width_;
  LONG height_;
  WORD bits_;
  HBITMAP bitmap_ = nullptr;
  BYTE* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ stock_ = nullptr;
};

}  // namespace gditest
