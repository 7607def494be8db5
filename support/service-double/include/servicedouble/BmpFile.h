// BMP files for the double's pictures: 24-bit rows bottom-up, each padded
// to four bytes, behind a 14-byte file header and a 40-byte information
// header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "servicedouble/DoubleWire.h"

namespace servicedouble {

inline std::uint32_t Bmp24Stride(std::int32_t width) {
  return (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
}

// The bytes of a width x height file.
inline std::size_t Bmp24Size(std::int32_t width, std::int32_t height) {
  return 14 + 40 + std::size_t{Bmp24Stride(width)} * static_cast<std::uint32_t>(height);
}

// Writes the file into `file`, which holds Bmp24Size bytes, so that a
// camera loop can reuse one buffer; `pixel(x, y)` gives 0x00RRGGBB for the
// pixel of row y counted from the top.
template <typename Pixel>
void WriteBmp24(std::span<std::uint8_t> file, std::int32_t width, std::int32_t height,
                Pixel pixel) {
  const std::uint32_t stride = Bmp24Stride(width);
  const std::uint32_t bitsOffset = 14 + 40;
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
}

// A new file of the pixels of `pixel` (as WriteBmp24).
template <typename Pixel>
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height, Pixel pixel) {
  std::vector<std::uint8_t> file(Bmp24Size(width, height));
  WriteBmp24(file, width, height, pixel);
  return file;
}

}  // namespace servicedouble
