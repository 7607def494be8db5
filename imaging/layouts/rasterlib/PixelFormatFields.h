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

// The fields in the order of their bits, from the lowest; a field that a
// designated initializer leaves out is 0.
struct PixelFormatFields {
  NUInt colorSpace = 0;
  NUInt extraChannel = 0;
  NUInt channelCount = 0;
  NUInt sampleType = 0;
  NUInt bitsPerSampleLog2 = 0;
  NUInt indexField = 0;
  bool isPlanar = false;

  static constexpr PixelFormatFields Of(NPixelFormat word) {
    return {word & 0xFFu,        (word >> 8) & 0xFu,  (word >> 12) & 0xFu,     (word >> 16) & 0xFu,
            (word >> 20) & 0xFu, (word >> 24) & 0xFu, ((word >> 28) & 1u) != 0};
  }

  // The word of the fields, each of which must fit its bits: the inverse of
  // Of.
  static constexpr NPixelFormat Make(const PixelFormatFields& f) {
    return f.colorSpace | f.extraChannel << 8 | f.channelCount << 12 | f.sampleType << 16 |
           f.bitsPerSampleLog2 << 20 | f.indexField << 24 | (f.isPlanar ? kPlanarBit : 0u);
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

static_assert(PixelFormatFields::Make({.colorSpace = kColorSpaceGray,
                                       .channelCount = 1,
                                       .bitsPerSampleLog2 = 3}) == NPF_GRAY8);
static_assert(PixelFormatFields::Make(PixelFormatFields::Of(NPF_INDEXED4_ALPHA)) ==
              NPF_INDEXED4_ALPHA);
static_assert(PixelFormatFields::Make(PixelFormatFields::Of(NPF_PLANAR_RGB24)) == NPF_PLANAR_RGB24);

}  // namespace nraster
