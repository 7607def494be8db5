// The fast-converter table and the converters other than RGB24 to GRAY8's
// vector forms.
#include "pixels/FastConverters.h"

#include "PixelFormatFields.h"

namespace {

// The palette entry of an 8-bit index: R, G, B bytes.
const NByte* PaletteEntry(const void* palette, NByte index) {
  return static_cast<const NByte*>(palette) + 3 * std::size_t{index};
}

struct FastConverterEntry {
  NPixelFormat dstPixelFormat;
  NPixelFormat srcPixelFormat;
  NPixelFastConverter converter;
};

constexpr FastConverterEntry kFastConverterTable[] = {
    {NPF_GRAY8, NPF_RGB24, NPixelConvertRgb24ToGray8},
    {NPF_GRAY8, NPF_INDEXED8, NPixelConvertIndexed8ToGray8},
    {NPF_RGB24, NPF_GRAY8, NPixelConvertGray8ToRgb24},
    {NPF_RGB24, NPF_INDEXED8, NPixelConvertIndexed8ToRgb24},
};

// Multi-channel formats without indices are compared as planar, so that both
// layouts of the same samples find the same entry.
NPixelFormat WithoutLayout(NPixelFormat word) {
  const auto f = nraster::PixelFormatFields::Of(word);
  return !f.IsIndexed() && f.channelCount > 1 ? word | nraster::kPlanarBit : word;
}

}  // namespace

void NPixelConvertRgb24ToGray8(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                               const NByte* const* srcChannels, NSizeType srcStep, const void*,
                               NUInt, NUInt width) {
  const bool contiguousPixels =
      srcStep == 3 && srcChannels[1] == srcChannels[0] + 1 && srcChannels[2] == srcChannels[0] + 2;
  if (dstStep == 1 && contiguousPixels) {
    nraster::Rgb24ToGray8InterleavedSse2(srcChannels[0], dstChannels[0], width);
  } else if (dstStep == 1 && srcStep == 1) {
    nraster::Rgb24ToGray8PlanarSse2(srcChannels, dstChannels[0], width);
  } else {
    nraster::Rgb24ToGray8Scalar(srcChannels, srcStep, dstChannels[0], dstStep, width);
  }
}

void NPixelConvertIndexed8ToGray8(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                                  const NByte* const* srcChannels, NSizeType,
                                  const void* srcPalette, NUInt srcPaletteLength, NUInt width) {
  for (std::size_t x = 0; x < width; ++x) {
    const NByte index = srcChannels[0][x];
    NByte gray = 0;
    if (index < srcPaletteLength) {
      const NByte* entry = PaletteEntry(srcPalette, index);
      gray = nraster::GrayOfRgb(entry[0], entry[1], entry[2]);
    }
    dstChannels[0][x * dstStep] = gray;
  }
}

void NPixelConvertGray8ToRgb24(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                               const NByte* const* srcChannels, NSizeType srcStep, const void*,
                               NUInt, NUInt width) {
  for (std::size_t x = 0; x < width; ++x) {
    const NByte gray = srcChannels[0][x * srcStep];
    for (int c = 0; c < 3; ++c) dstChannels[c][x * dstStep] = gray;
  }
}

void NPixelConvertIndexed8ToRgb24(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                                  const NByte* const* srcChannels, NSizeType,
                                  const void* srcPalette, NUInt srcPaletteLength, NUInt width) {
  for (std::size_t x = 0; x < width; ++x) {
    const NByte index = srcChannels[0][x];
    const bool inPalette = index < srcPaletteLength;
    for (int c = 0; c < 3; ++c) {
      dstChannels[c][x * dstStep] = inPalette ? PaletteEntry(srcPalette, index)[c] : 0;
    }
  }
}

NPixelFastConverter NPixelFindFastConverter(NPixelFormat dstPixelFormat,
                                            NPixelFormat srcPixelFormat) {
  const NPixelFormat dst = WithoutLayout(dstPixelFormat);
  const NPixelFormat src = WithoutLayout(srcPixelFormat);
  for (const FastConverterEntry& entry : kFastConverterTable) {
    if (WithoutLayout(entry.dstPixelFormat) == dst && WithoutLayout(entry.srcPixelFormat) == src) {
      return entry.converter;
    }
  }
  return nullptr;
}
