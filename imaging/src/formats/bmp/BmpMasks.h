// Bit-field masks of BMP pixels and the pixel format an image of a given bit
// depth and masks is read into.
#pragma once

#include "NPixelFormat.h"

namespace nraster::bmp {

// One channel of a 16- or 32-bit pixel word: (word & mask) >> shift holds
// length bits. A zero mask has length 0 (the channel reads as 0) and shift 32.
struct ChannelMask {
  NUInt mask = 0;
  NUInt length = 0;
  NUInt shift = 32;
};

struct ChannelMasks {
  ChannelMask red;
  ChannelMask green;
  ChannelMask blue;
  ChannelMask alpha;
};

// -13 when the set bits of the mask are not contiguous.
NResult BmpMaskToShift(NUInt mask, ChannelMask& channel);

// Checks the four masks together (no shared bits; for 16-bit pixels no
// colour bit in bits 16 to 23 and no alpha bit above 15), then converts each.
NResult BmpMasksToShifts(NUInt bitsPerPixel, NUInt red, NUInt green, NUInt blue, NUInt alpha,
                         ChannelMasks& masks);

// How the extra channel and palette entries of the chosen format are typed.
struct PixelFormatChoice {
  // The extra channel of a bit-field image is alpha instead of a filler.
  bool alphaChannel = false;
  // Indexed formats get palettes of 32-bit entries (red, green, blue, filler).
  bool fourBytePaletteEntries = false;
};

// The pixel format of an image read from bitsPerPixel-bit pixels: indexed for
// 1, 4 and 8 bits, 24-bit RGB for 24, and for 16 and 32 bits 8- or 16-bit
// channels by the longest mask. -6 for masks longer than 16 bits, -10 for any
// other depth.
NResult BmpChoosePixelFormat(NUInt bitsPerPixel, const ChannelMasks& masks,
                             const PixelFormatChoice& choice, NPixelFormat* pPixelFormat);

}  // namespace nraster::bmp
