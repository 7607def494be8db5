// How pixel values of a bitmap or DIB stand for colours.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/WinGdi.h"

namespace platform::gdi {

// A colour inside the layer: 0x00RRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb RgbOf(BYTE red, BYTE green, BYTE blue) {
  return static_cast<Rgb>(red) << 16 | static_cast<Rgb>(green) << 8 | blue;
}
constexpr Rgb RgbOf(COLORREF color) {
  return RgbOf(static_cast<BYTE>(color), static_cast<BYTE>(color >> 8),
               static_cast<BYTE>(color >> 16));
}
constexpr Rgb RgbOf(const RGBQUAD& quad) { return RgbOf(quad.rgbRed, quad.rgbGreen, quad.rgbBlue); }
constexpr RGBQUAD QuadOf(Rgb color) {
  return {static_cast<BYTE>(color), static_cast<BYTE>(color >> 8), static_cast<BYTE>(color >> 16),
          0};
}

// One colour channel of a 16- or 32-bit pixel: (value & mask) >> shift holds
// length bits. A zero mask is a channel that reads as 0.
struct ChannelMask {
  DWORD mask = 0;
  unsigned shift = 0;
  unsigned length = 0;

  // Nothing when the mask's bits are not contiguous.
  static std::optional<ChannelMask> Of(DWORD mask);

  BYTE Expand(std::uint32_t value) const;
  std::uint32_t Reduce(BYTE sample) const;
};

struct BitFields {
  ChannelMask red;
  ChannelMask green;
  ChannelMask blue;

  // What BI_RGB means at 16 and 32 bits: 5 and 8 bits per colour.
  static BitFields DefaultsFor(unsigned bitsPerPixel);
  // Nothing when a mask is not contiguous or two share bits.
  static std::optional<BitFields> Of(DWORD red, DWORD green, DWORD blue);

  bool operator==(const BitFields& other) const;
};

class PixelFormat {
 public:
  // 1, 4 or 8 bits indexing the colours.
  static PixelFormat Indexed(unsigned bitsPerPixel, std::vector<Rgb> colors);
  // Blue, green, red bytes.
  static PixelFormat Rgb24();
  // 16 or 32 bits split by the masks.
  static PixelFormat Masked(unsigned bitsPerPixel, const BitFields& fields);

  unsigned BitsPerPixel() const { return bitsPerPixel_; }
  bool IsIndexed() const { return bitsPerPixel_ <= 8; }
  const std::vector<Rgb>& Colors() const { return colors_; }
  std::vector<Rgb>& Colors() { return colors_; }
  const BitFields& Fields() const { return fields_; }
  // The bits a pixel value may have.
  std::uint32_t ValueMask() const;

  Rgb ColorOf(std::uint32_t value) const;
  // The value of the colour; for indexed formats that of the nearest colour.
  std::uint32_t ValueOf(Rgb color) const;

  bool operator==(const PixelFormat& other) const;

 private:
  PixelFormat(unsigned bitsPerPixel, std::vector<Rgb> colors, const BitFields& fields);

  std::uint32_t NearestIndex(Rgb color) const;

  unsigned bitsPerPixel_;
  std::vector<Rgb> colors_;
  BitFields fields_;
};

// The colours of pixels that carry no table of their own: black and white
// for 1 bit, the 16 standard colours for 4, and 8 levels of red and green
// with 4 of blue for 8.
std::vector<Rgb> DefaultColors(unsigned bitsPerPixel);

}  // namespace platform::gdi
