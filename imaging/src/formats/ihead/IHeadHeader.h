// The 296 bytes that begin an IHead file: an 8-byte header length and a
// 288-byte header of ASCII decimal numbers (8 bytes each, left-aligned and
// padded with zero bytes), one-character flags and zero-filled text blocks.
#pragma once

#include <span>

#include "NDefs.h"

namespace nraster::ihead {

inline constexpr NULong kIHeadHeaderLength = 288;
inline constexpr NULong kIHeadPrefixSize = 8 + kIHeadHeaderLength;
// The largest value a number field holds when written.
inline constexpr NUInt kIHeadMaxNumber = 9999999;

inline constexpr NUInt kIHeadUncompressed = 0;
inline constexpr NUInt kIHeadCompressed = 6;

// The fields the reader uses; the others are only checked for their form.
struct IHeadHeader {
  NUInt width = 0;
  NUInt height = 0;
  NUInt depth = 0;
  // Pixels per inch, both ways.
  NUInt density = 0;
  NUInt compression = kIHeadUncompressed;
  // Bytes of compressed data.
  NUInt compressedLength = 0;
  // Rows are padded to a multiple of this many bits.
  NUInt align = 8;
  NUInt unitSize = 8;
  NUInt significantBit = 0;
  NUInt isSigned = 0;
  NUInt columnMajor = 0;
  NUInt bottomToTop = 0;
  NUInt rightToLeft = 0;
};

// Reads the fields in file order: -13 for a header length other than 288,
// an empty required number, a number that is not a non-negative decimal or
// a flag other than "0", "1" or a zero byte.
NResult IHeadParseHeader(std::span<const NByte, kIHeadPrefixSize> bytes, IHeadHeader& header);

// -6 for field values the reader does not support.
NResult IHeadCheckHeader(const IHeadHeader& header);

// The header of an uncompressed 8-bit gray image; -12 for a number above
// 9999999.
NResult IHeadFormatHeader(NUInt width, NUInt height, NUInt density,
                          std::span<NByte, kIHeadPrefixSize> bytes);

}  // namespace nraster::ihead
