// Premultiplied source-over on 32-bit pixels, four channels at once in two
// lanes of a 32-bit word: x / 255 is rounded as floor((x + 127) / 255),
// which for products of two bytes equals ((t + (t >> 8)) >> 8) with
// t = x + 128.
#pragma once

#include <cstdint>

namespace platform::gdi::blend {

// Every channel of the pixel times factor / 255, rounded.
inline std::uint32_t Scale(std::uint32_t pixel, std::uint32_t factor) {
  std::uint32_t redBlue = (pixel & 0x00FF00FF) * factor + 0x00800080;
  redBlue = ((redBlue + (redBlue >> 8 & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t alphaGreen = (pixel >> 8 & 0x00FF00FF) * factor + 0x00800080;
  alphaGreen = (alphaGreen + (alphaGreen >> 8 & 0x00FF00FF)) & 0xFF00FF00;
  return redBlue | alphaGreen;
}

// Each channel of a + b, held at 255: a source whose colour exceeds its
// alpha (not premultiplied) must not carry into the next channel.
inline std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b) {
  std::uint32_t redBlue = (a & 0x00FF00FF) + (b & 0x00FF00FF);
  std::uint32_t alphaGreen = (a >> 8 & 0x00FF00FF) + (b >> 8 & 0x00FF00FF);
  redBlue |= 0x01000100 - (redBlue >> 8 & 0x00010001);
  alphaGreen |= 0x01000100 - (alphaGreen >> 8 & 0x00010001);
  return (redBlue & 0x00FF00FF) | (alphaGreen & 0x00FF00FF) << 8;
}

// The premultiplied source over the pixel beneath.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t beneath) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 255) return source;
  return AddSaturated(source, Scale(beneath, 255 - alpha));
}

}  // namespace platform::gdi::blend
