// The headers of a BMP file, as the reader accepts them.
#pragma once

#include "BmpPixels.h"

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

}  // namespace nraster::bmp
