// BMP files for the double's pictures: 24-bit rows bottom-up, each padded
// to four bytes, behind a 14-byte file header and a 40-byte information
// header.
#pragma once

#include <cstdint>
#include <vector>

#include "logonservice/DoubleWire.h"

namespace servicedouble {

// `pixel(x, y)` gives 0x00RRGGBB for the pixel of row y counted from the top.
template <typename Pixel>
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height, Pixel pixel) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t bitsOffset = 14 + 40;
  std::vector<std::uint8_t> file(bitsOffset + stride * static_cast<std::uint32_t>(height));
  Encoder out(file);
  out.Byte('B');
  out.Byte('M');
  out.Int32(static_cast<std::int32_t>(file.size()));
  out.Int32(0);
  out.Int32(bitsOffset);
  for (const std::int32_t field : {40, width, height}) out.Int32(field);
  out.Byte(1);  // planes
  out.Byte(0);
  out.Byte(24);  // bits per pixel
  out.Byte(0);
  for (int field = 0; field < 6; ++field) out.Int32(0);  // BI_RGB, sizes, resolutions, colours
  for (std::int32_t row = height - 1; row >= 0; --row) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, row);
      out.Byte(static_cast<std::uint8_t>(rgb));
      out.Byte(static_cast<std::uint8_t>(rgb >> 8));
      out.Byte(static_cast<std::uint8_t>(rgb >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad) out.Byte(0);
  }
  return file;
}

}  // namespace servicedouble
