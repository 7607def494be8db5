// The fields of a pixel-format word and the sizes derived from them.
#pragma once

#include "NPixelFormat.h"

namespace nraster {

enum ColorSpace : NUInt { kColorSpaceUnspecified = 0, kColorSpaceGray = 1, kColorSpaceRgb = 3 };
enum ExtraChannel : NUInt { kExtraNone = 0, kExtraAlpha = 1, kExtraPremultipliedAlpha = 2 };
enum SampleType : NUInt { kSampleUnsigned = 0, kSampleSigned = 1, kSampleFloat = 2 };

constexpr NPixelFormat kPlanarBit = 0x10000000u;
// The low 24 bits of an indexed word describe one palette entry.
constexpr NPixelFormat kPaletteEntryMask = 0x00FFFFFFu;

struct PixelFormatFields {
  NUInt colorSpace;
  NUInt extraChannel;
  NUInt channelCount;
  NUInt sampleType;
  NUInt bitsPerSampleLog2;
  NUInt indexField;
  bool isPlanar;

  static constexpr PixelFormatFields Of(NPixelFormat word) {
    return {word & 0xFFu,        (word >> 8) & 0xFu,  (word >> 12) & 0xFu,     (word >> 16) & 0xFu,
            (word >> 20) & 0xFu, (word >> 24) & 0xFu, ((word >> 28) & 1u) != 0};
  }

  constexpr bool IsIndexed() const { return indexField != 0; }
  // Every field is at most 15, so the widths below fit in 32 bits even for
  // words that are not valid.
  constexpr NUInt BitsPerSample() const { return 1u << bitsPerSampleLog2; }
  constexpr NUInt IndexBits() const { return IsIndexed() ? 1u << (indexField - 1) : 0; }
  constexpr NUInt SampleSize() const { return (BitsPerSample() + 7) / 8; }
  constexpr NUInt ColorChannelCount() const {
    return extraChannel == kExtraAlpha || extraChannel == kExtraPremultipliedAlpha
               ? channelCount - 1
               : channelCount;
  }
  constexpr NUInt BitsPerPixel() const {
    if (IsIndexed()) return IndexBits();
    return isPlanar ? BitsPerSample() : BitsPerSample() * channelCount;
  }
  constexpr NUInt PlaneCount() const { return isPlanar ? channelCount : 1; }
  // Bytes of a minimum, a maximum or a palette entry: one sample per channel
  // of the low 24 bits, so an indexed word gives the size of one entry.
  constexpr NUInt PixelValueSize() const { return (BitsPerSample() * channelCount + 7) / 8; }
  // Entries a palette of this word can have; 0 without indices and for index
  // widths above 8 bits, which no valid word has.
  constexpr NUInt PaletteCapacity() const {
    return IsIndexed() && IndexBits() <= 8 ? 1u << IndexBits() : 0;
  }
  constexpr NULong MinRowSize(NULong width) const { return (width * BitsPerPixel() + 7) / 8; }
  constexpr NULong DefaultStride(NULong width) const {
    return (width * BitsPerPixel() + 31) / 32 * 4;
  }
};

}  // namespace nraster
