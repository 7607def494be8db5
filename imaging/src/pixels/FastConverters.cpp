// The fast-converter table and the converters other than RGB24 to GRAY8's
// vector forms.
#include "pixels/FastConverters.h"

#include <algorithm>
#include <cstdint>

#include "rasterlib/PixelFormatFields.h"

namespace {

// The palette entry of an 8-bit index: R, G, B bytes.
const NByte* PaletteEntry(const void* palette, NUInt index) {
  return static_cast<const NByte*>(palette) + 3 * std::size_t{index};
}

// Red, green and blue of each pixel side by side, three bytes per pixel.
bool IsInterleavedRgb(NByte* const* channels, NSizeType step) {
  return step == 3 && channels[1] == channels[0] + 1 && channels[2] == channels[0] + 2;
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
  // The gray of each index, weighed once per row rather than once per pixel:
  // the palette's entries are an RGB24 row of their own.
  NByte grays[256] = {};
  if (srcPaletteLength > 0) {
    nraster::Rgb24ToGray8InterleavedSse2(static_cast<const NByte*>(srcPalette), grays,
                                         std::min<NUInt>(srcPaletteLength, 256));
  }
  const NByte* const indices = srcChannels[0];
  NByte* const gray = dstChannels[0];
  for (std::size_t x = 0; x < width; ++x) gray[x * dstStep] = grays[indices[x]];
}

void NPixelConvertGray8ToRgb24(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                               const NByte* const* srcChannels, NSizeType srcStep, const void*,
                               NUInt, NUInt width) {
  const NByte* const gray = srcChannels[0];
  if (srcStep == 1 && IsInterleavedRgb(dstChannels, dstStep)) {
    nraster::Gray8ToInterleavedRgb24Sse2(gray, dstChannels[0], width);
    return;
  }
  // Local pointers: a store through the callers' array could change them.
  NByte* const red = dstChannels[0];
  NByte* const green = dstChannels[1];
  NByte* const blue = dstChannels[2];
  for (std::size_t x = 0; x < width; ++x) {
    const NByte value = gray[x * srcStep];
    red[x * dstStep] = value;
    green[x * dstStep] = value;
    blue[x * dstStep] = value;
  }
}

void NPixelConvertIndexed8ToRgb24(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                                  const NByte* const* srcChannels, NSizeType,
                                  const void* srcPalette, NUInt srcPaletteLength, NUInt width) {
  const NByte* const indices = srcChannels[0];
  // Each index's colour as the bytes R, G, B, 0 of one word, so that an
  // interleaved pixel is one store; indices past the palette read as black.
  std::uint32_t colors[256];
  for (NUInt index = 0; index < 256; ++index) {
    const NByte* entry = index < srcPaletteLength ? PaletteEntry(srcPalette, index) : nullptr;
    colors[index] = entry != nullptr ? std::uint32_t{entry[0]} | std::uint32_t{entry[1]} << 8 |
                                           std::uint32_t{entry[2]} << 16
                                     : 0;
  }
  if (IsInterleavedRgb(dstChannels, dstStep)) {
    nraster::ColorsToInterleavedRgb24(colors, indices, dstChannels[0], width);
    return;
  }
  NByte* const red = dstChannels[0];
  NByte* const green = dstChannels[1];
  NByte* const blue = dstChannels[2];
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t color = colors[indices[x]];
    red[x * dstStep] = static_cast<NByte>(color);
    green[x * dstStep] = static_cast<NByte>(color >> 8);
    blue[x * dstStep] = static_cast<NByte>(color >> 16);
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
