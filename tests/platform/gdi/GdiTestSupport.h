// Helpers of the GDI layer's tests: a fixture that finds leaked objects, DIB
// descriptions built like callers build them, and rows of test pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace gditest {

// Every test deletes what it creates.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { objectsBefore_ = platform::gdi::LiveGdiObjectCount(); }
  void TearDown() override {
    EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore_) << "objects leaked";
  }

 private:
  std::size_t objectsBefore_ = 0;
};

// A BITMAPINFO with room for masks or a full colour table.
struct Info {
  BITMAPINFOHEADER header{};
  union {
    DWORD masks[3];
    RGBQUAD colors[256];
  };

  Info(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB) : colors{} {
    header = {sizeof(BITMAPINFOHEADER), width, height, 1, bits, compression, 0, 0, 0, 0, 0};
  }
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }

  // Entries whose colours differ from each other.
  void SetDistinctColors(int count) {
    for (int i = 0; i < count; ++i) {
      colors[i] = {BYTE(i * 37 + 11), BYTE(255 - i), BYTE(i * 91 + 3), 0};
    }
  }
};

inline std::size_t DibStride(LONG width, unsigned bits) {
  return (std::size_t(width) * bits + 31) / 32 * 4;
}

// Rows of varied bytes with the bits past each row's last pixel zero.
inline std::vector<BYTE> PatternRows(LONG width, LONG height, unsigned bits, unsigned seed = 7) {
  const std::size_t stride = DibStride(width, bits);
  const std::size_t used = (std::size_t(width) * bits + 7) / 8;
  std::vector<BYTE> rows(stride * std::size_t(height));
  std::uint32_t state = seed;
  for (std::size_t y = 0; y < std::size_t(height); ++y) {
    for (std::size_t x = 0; x < used; ++x) {
      state = state * 1103515245 + 12345;
      rows[y * stride + x] = BYTE(state >> 16);
    }
    const unsigned spare = unsigned(used * 8 - std::size_t(width) * bits);
    rows[y * stride + used - 1] &= BYTE(0xFF << spare);
  }
  return rows;
}

}  // namespace gditest
