// Bitmap resources made in a test: a packed 24-bit DIB (header, then rows
// bottom-up, each padded to four bytes) of a picture given pixel by pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/WinGdi.h"

inline std::vector<unsigned char> PackedDib(int width, int height,
                                            const std::function<COLORREF(int x, int y)>& pixel) {
  std::vector<unsigned char> bytes;
  const auto put32 = [&](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<unsigned char>(value >> shift));
  };
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  put32(1 | (24u << 16));                            // planes, bits per pixel
  for (int field = 0; field < 6; ++field) put32(0);  // compression, sizes, resolution, colours
  const int padding = (4 - width * 3 % 4) % 4;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF colour = pixel(x, y);
      for (const int shift : {16, 8, 0})
        bytes.push_back(static_cast<unsigned char>(colour >> shift));
    }
    bytes.insert(bytes.end(), static_cast<std::size_t>(padding), 0);
  }
  return bytes;
}
