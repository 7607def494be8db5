// The sample layouts that the row kernels read and write, and the dispatch
// from a (sample type, bits per sample) pair to the layout's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/SampleRange.h"

namespace nraster {

// Whole samples of type T in the machine's (little-endian) byte order.
template <typename T>
struct WholeSamples {
  using Sample = T;
};

// Unsigned samples of 1, 2 or 4 bits, packed from the top of each byte; they
// exist only in rows of one channel.
struct PackedSamples {
  NUInt bits;
};

template <typename T>
T LoadSample(const NByte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void StoreSample(NByte* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// Colour channels of a colour space that the kernels convert (gray 1, RGB 3),
// 0 for any other.
constexpr NUInt KernelColorChannels(NUInt colorSpace) {
  return colorSpace == kColorSpaceGray ? 1 : colorSpace == kColorSpaceRgb ? 3 : 0;
}

// The range of channel c, read from two pixel values of the layout.
template <typename T>
SampleRange<T> ChannelRange(WholeSamples<T>, const void* minValue, const void* maxValue,
                            NUInt channel) {
  const std::size_t offset = std::size_t{channel} * sizeof(T);
  return SampleRange<T>(LoadSample<T>(static_cast<const NByte*>(minValue) + offset),
                        LoadSample<T>(static_cast<const NByte*>(maxValue) + offset));
}

// A sub-byte pixel value sits in the low bits of one byte.
inline SampleRange<std::uint8_t> ChannelRange(PackedSamples layout, const void* minValue,
                                              const void* maxValue, NUInt) {
  const NUInt mask = (1u << layout.bits) - 1;
  return SampleRange<std::uint8_t>(
      static_cast<std::uint8_t>(*static_cast<const NByte*>(minValue) & mask),
      static_cast<std::uint8_t>(*static_cast<const NByte*>(maxValue) & mask));
}

// Calls visit(layout) for a supported layout and returns its result; any
// other combination, and sub-byte samples in a row of several channels, give
// -5.
template <typename Visit>
NResult VisitSampleLayout(NUInt sampleType, NUInt bitsPerSample, NUInt channelCount,
                          Visit&& visit) {
  switch (sampleType) {
    case kSampleUnsigned:
      switch (bitsPerSample) {
        case 1:
        case 2:
        case 4:
          if (channelCount == 1) return visit(PackedSamples{bitsPerSample});
          break;
        case 8:
          return visit(WholeSamples<std::uint8_t>{});
        case 16:
          return visit(WholeSamples<std::uint16_t>{});
        case 32:
          return visit(WholeSamples<std::uint32_t>{});
        case 64:
          return visit(WholeSamples<std::uint64_t>{});
      }
      break;
    case kSampleSigned:
      switch (bitsPerSample) {
        case 8:
          return visit(WholeSamples<std::int8_t>{});
        case 16:
          return visit(WholeSamples<std::int16_t>{});
        case 32:
          return visit(WholeSamples<std::int32_t>{});
        case 64:
          return visit(WholeSamples<std::int64_t>{});
      }
      break;
    case kSampleFloat:
      switch (bitsPerSample) {
        case 32:
          return visit(WholeSamples<float>{});
        case 64:
          return visit(WholeSamples<double>{});
      }
      break;
  }
  return nbase::Fail(N_E_NOT_IMPLEMENTED);
}

// The channels of a row that the kernels convert: the colour channels, then
// the extra channel when there is one.
struct RowChannels {
  NUInt colorChannels;
  bool hasExtra;
  NUInt Count() const { return colorChannels + (hasExtra ? 1 : 0); }
};

// Checks the layout of a gray or RGB row (other colour spaces give -5), then,
// when the row has pixels, its channels and range, and calls
// visit(layout, rowChannels).
template <typename ChannelArray, typename Visit>
NResult VisitRow(NUInt colorSpace, NUInt extraChannel, NUInt sampleType, NUInt bitsPerSample,
                 NSizeType count, ChannelArray channels, const void* minValue, const void* maxValue,
                 Visit&& visit) {
  const RowChannels row{KernelColorChannels(colorSpace), extraChannel != kExtraNone};
  if (row.colorChannels == 0) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  return VisitSampleLayout(sampleType, bitsPerSample, row.Count(), [&](auto layout) {
    if (count == 0) return N_OK;
    N_CHECK_NOT_NULL(channels);
    N_CHECK_NOT_NULL(minValue);
    N_CHECK_NOT_NULL(maxValue);
    return visit(layout, row);
  });
}

}  // namespace nraster
