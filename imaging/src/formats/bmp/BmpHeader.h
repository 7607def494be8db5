// The headers of a BMP file, as the reader accepts them.
#pragma once

#include "formats/bmp/BmpPixels.h"

namespace nraster::bmp {

enum class HeaderKind { kOs2V1, kOs2V2, kWindowsInfo, kWindowsV4, kWindowsV5 };

// What the file and info headers say about the image, checked.
struct BmpHeader {
  HeaderKind kind;
  NUInt headerSize;
  // Offsets relative to the position the file starts at.
  NULong pixelDataOffset;
  NULong paletteOffset;
  NUInt width;
  NUInt height;
  NUInt compression;
  float horzResolution;
  float vertResolution;
  NUInt colorsUsed;
  // 3-byte (blue, green, red) palette entries instead of 4-byte ones.
  bool threeBytePaletteEntries;
  NUInt redMask;
  NUInt greenMask;
  NUInt blueMask;
  NUInt alphaMask;
  // Method, depth, row size, data size and orientation; masks unset.
  PixelLayout layout;
};

// Reads both headers from the reader's position, which is the start of the
// file, and checks them. -13 for anything the reader does not accept.
NResult BmpReadHeader(HNBinaryReader hReader, BmpHeader& header);

// The reader's rules for a header of the given kind, for descriptions that
// do not come from a file (the HBITMAP bridge). -13 when the compression
// does not go with the depth.
NResult BmpDecodeMethodOf(HeaderKind kind, NUInt compression, NUInt bitsPerPixel,
                          DecodeMethod& method);
bool BmpIsCompressed(DecodeMethod method);
// -13 for more colours used than the depth allows or more important than
// used; 0 colours used becomes the depth's full palette below 16 bits.
NResult BmpCheckColorCounts(NUInt bitsPerPixel, NUInt& colorsUsed, NUInt colorsImportant);

}  // namespace nraster::bmp
