// The table and the two converters (gray, RGB) of premultiplied to straight
// alpha.
#include "pixels/PremultipliedToStraight.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "rasterlib/PixelFormatFields.h"
#include "pixels/IntegerSamples.h"

namespace nraster {
namespace {

// Row a holds, for every premultiplied sample c, the straight sample the
// general path makes of it: the unit values divided where alpha is not 0
// (an alpha of 0 leaves the colour as it is), saturated and rounded by the
// pack. 64 KiB, built on first use.
using StraighteningTable = std::array<NByte, 256 * 256>;

const StraighteningTable& Straightening() {
  static const StraighteningTable table = [] {
    StraighteningTable made{};
    for (NUInt a = 0; a < 256; ++a) {
      const double alpha = UnitOf(static_cast<std::uint8_t>(a));
      for (NUInt c = 0; c < 256; ++c) {
        const double color = UnitOf(static_cast<std::uint8_t>(c));
        made[a * 256 + c] = SampleOf<std::uint8_t>(alpha != 0.0 ? color / alpha : color);
      }
    }
    return made;
  }();
  return table;
}

bool IsContiguousRgba(const NByte* const* channels, NSizeType step) {
  return step == 4 && channels[1] == channels[0] + 1 && channels[2] == channels[0] + 2 &&
         channels[3] == channels[0] + 3;
}

// Contiguous 8-bit RGBA: a word per pixel, so that a pixel is one load and
// one store.
void StraightenRgbaWords(const NByte* rgba, NByte* straight, std::size_t count) {
  const NByte* const table = Straightening().data();
  for (std::size_t x = 0; x < count; ++x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, rgba + 4 * x, sizeof pixel);
    const std::uint32_t alpha = pixel >> 24;
    const NByte* const row = table + alpha * 256;
    pixel = std::uint32_t{row[pixel & 0xFF]} | std::uint32_t{row[(pixel >> 8) & 0xFF]} << 8 |
            std::uint32_t{row[(pixel >> 16) & 0xFF]} << 16 | alpha << 24;
    std::memcpy(straight + 4 * x, &pixel, sizeof pixel);
  }
}

template <NUInt kColors>
void Straighten(NByte* const* dstChannels, NSizeType dstStep, const void*, NUInt,
                const NByte* const* srcChannels, NSizeType srcStep, const void*, NUInt,
                NUInt width) {
  constexpr NUInt kChannels = kColors + 1;
  if constexpr (kColors == 3) {
    if (IsContiguousRgba(srcChannels, srcStep) && IsContiguousRgba(dstChannels, dstStep)) {
      StraightenRgbaWords(srcChannels[0], dstChannels[0], width);
      return;
    }
  }
  const NByte* const table = Straightening().data();
  // Local copies: the stores below could alias the callers' pointer arrays.
  const NByte* srcs[kChannels];
  NByte* dsts[kChannels];
  std::copy_n(srcChannels, kChannels, srcs);
  std::copy_n(dstChannels, kChannels, dsts);
  for (std::size_t x = 0; x < width; ++x) {
    const std::size_t in = x * srcStep;
    const std::size_t out = x * dstStep;
    NByte samples[kChannels];
#pragma GCC unroll 4
    for (NUInt c = 0; c < kChannels; ++c) samples[c] = srcs[c][in];
    const NByte* const row = table + std::size_t{samples[kColors]} * 256;
#pragma GCC unroll 3
    for (NUInt c = 0; c < kColors; ++c) dsts[c][out] = row[samples[c]];
    dsts[kColors][out] = samples[kColors];
  }
}

bool IsEightBitSide(const NPixelConversionSide& side, NUInt extraChannel) {
  return !side.isIndexed && side.sampleType == kSampleUnsigned && side.bitsPerSample == 8 &&
         side.hasDefaultRange && side.extraChannel == extraChannel;
}

}  // namespace

NPixelFastConverter FindPremultipliedToStraight(const NPixelConversionSide& dst,
                                                const NPixelConversionSide& src) {
  if (!IsEightBitSide(src, kExtraPremultipliedAlpha) || !IsEightBitSide(dst, kExtraAlpha) ||
      src.colorSpace != dst.colorSpace) {
    return nullptr;
  }
  if (src.colorSpace == kColorSpaceGray) return Straighten<1>;
  if (src.colorSpace == kColorSpaceRgb) return Straighten<3>;
  return nullptr;
}

}  // namespace nraster
