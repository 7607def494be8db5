// BITMAPINFO blocks: the header, the masks and the colour table that describe
// DIB rows, read and written field by field (a block may sit at any address,
// such as 14 bytes into a BMP file).
#pragma once

#include <optional>

#include "bitmaps/Surface.h"

namespace platform::gdi {

struct DibHeader {
  DWORD size;
  LONG width;
  LONG height;
  WORD planes;
  WORD bitCount;
  DWORD compression;
  DWORD sizeImage;
  LONG xPelsPerMeter;
  LONG yPelsPerMeter;
  DWORD clrUsed;
  DWORD clrImportant;
};

// The header fields of a block whose biSize is 40, 52, 56, 108 or 124;
// nothing, with ERROR_INVALID_PARAMETER, otherwise.
std::optional<DibHeader> ReadDibHeader(const void* info);

// What a block says about the rows it describes.
struct DibDescription {
  DibHeader header;
  PixelFormat format;
  Surface::Shape shape;
  // Where the colour table starts and how many entries it has.
  std::size_t colorTableOffset;
  DWORD colorCount;
};

// Reads and checks a block describing uncompressed rows: width 1 or more,
// height not 0, planes 1, 1, 4, 8, 16, 24 or 32 bits, BI_RGB or (16 and 32
// bits) BI_BITFIELDS with contiguous masks, DIB_RGB_COLORS, rows of at most
// 2^31 - 1 bytes. Nothing, with ERROR_INVALID_PARAMETER, otherwise. Without
// withColors the colour table is not read (a table the caller is about to
// receive) and the format's colours are black.
std::optional<DibDescription> ReadDibInfo(const void* info, UINT usage, bool withColors);

// Writes the header fields, biSize kept.
void WriteDibHeader(void* info, const DibHeader& header);
// Writes the masks that follow a 40-byte header or sit inside a longer one.
void WriteDibMasks(void* info, const BitFields& fields);
// Writes the description's colour table: the colours given, then zeros.
void WriteDibColors(void* info, const DibDescription& dib, const std::vector<Rgb>& colors);

}  // namespace platform::gdi
