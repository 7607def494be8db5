/*
 * Builds the fixed palette of a depth: black and white for 1 bit, sixteen listed colours for 4,
 * and 256 computed ones for any other value.
 */
#include "bitmaps/PixelFormat.h"

namespace platform::gdi {

std::vector<Rgb> DefaultColors(unsigned bitsPerPixel) {
  if (bitsPerPixel == 1) return {0x000000, 0xFFFFFF};
  if (bitsPerPixel == 4) {
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  }
  // Index bits rrrgggbb, each level spread over 0 to 255.
  std::vector<Rgb> colors(256);
  for (unsigned i = 0; i < colors.size(); ++i) {
    const unsigned red = i >> 5;
    const unsigned green = i >> 2 & 7;
    const unsigned blue = i & 3;
    // Integer scaling: index 0x60 has red 3, which gives 109, and red 7 gives exactly 255.
    colors[i] = RgbOf(static_cast<BYTE>(red * 255 / 7), static_cast<BYTE>(green * 255 / 7),
                      static_cast<BYTE>(blue * 255 / 3));
  }
  return colors;
}

}  // namespace platform::gdi
