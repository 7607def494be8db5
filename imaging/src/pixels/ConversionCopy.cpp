// The copy path: both sides hold the same samples, in the same or in the
// other layout (planar against interleaved).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "NCheck.h"
#include "pixels/ConversionPaths.h"

namespace {

// Samples of one byte size, moved as unsigned integers of that size.
template <std::size_t kSampleSize>
using Sample = std::conditional_t<
    kSampleSize == 1, std::uint8_t,
    std::conditional_t<kSampleSize == 2, std::uint16_t,
                       std::conditional_t<kSampleSize == 4, std::uint32_t, std::uint64_t>>>;

// Moves every sample between plane c (pixel x) and the interleaved row
// (position x * kChannels + c), in the direction given. The plane pointers
// are local copies and the channel count a constant: with the callers'
// array, every store could change the pointers read for the next one, and
// the loop would move one sample at a time instead of being vectorised.
template <std::size_t kSampleSize, NUInt kChannels>
void MoveSamples(NByte* const* planeArray, NByte* interleaved, NUInt width, bool toPlanar) {
  using T = Sample<kSampleSize>;
  NByte* planes[kChannels];
  std::copy_n(planeArray, kChannels, planes);
  if (toPlanar) {
    for (std::size_t x = 0; x < width; ++x) {
#pragma GCC unroll 4
      for (NUInt c = 0; c < kChannels; ++c) {
        T sample;
        std::memcpy(&sample, interleaved + (x * kChannels + c) * kSampleSize, kSampleSize);
        std::memcpy(planes[c] + x * kSampleSize, &sample, kSampleSize);
      }
    }
  } else {
    for (std::size_t x = 0; x < width; ++x) {
#pragma GCC unroll 4
      for (NUInt c = 0; c < kChannels; ++c) {
        T sample;
        std::memcpy(&sample, planes[c] + x * kSampleSize, kSampleSize);
        std::memcpy(interleaved + (x * kChannels + c) * kSampleSize, &sample, kSampleSize);
      }
    }
  }
}

// Moves samples of the given byte size for every channel count a format
// can have.
template <std::size_t kSampleSize>
bool MoveSamplesOfChannels(NByte* const* planes, NByte* interleaved, NUInt channelCount,
                           NUInt width, bool toPlanar) {
  switch (channelCount) {
    case 1:
      MoveSamples<kSampleSize, 1>(planes, interleaved, width, toPlanar);
      return true;
    case 2:
      MoveSamples<kSampleSize, 2>(planes, interleaved, width, toPlanar);
      return true;
    case 3:
      MoveSamples<kSampleSize, 3>(planes, interleaved, width, toPlanar);
      return true;
    case 4:
      MoveSamples<kSampleSize, 4>(planes, interleaved, width, toPlanar);
      return true;
    default:
      return false;
  }
}

// Moves samples of one of the given byte sizes; false for any other size
// (sub-byte samples).
template <std::size_t... kSampleSizes>
bool MoveSamplesOfSize(std::size_t sampleSize, NByte* const* planes, NByte* interleaved,
                       NUInt channelCount, NUInt width, bool toPlanar) {
  return ((sampleSize == kSampleSizes &&
           MoveSamplesOfChannels<kSampleSizes>(planes, interleaved, channelCount, width,
                                               toPlanar)) ||
          ...);
}

}  // namespace

namespace nraster {

NResult CopyRow(const NPixelConversion& conversion) {
  const NPixelConversionSide& dst = conversion.dst;
  const NPixelConversionSide& src = conversion.src;
  if (dst.isPlanar == src.isPlanar) {
    // Source and destination may be the same rows.
    for (NUInt p = 0; p < dst.planeCount; ++p) {
      std::memmove(dst.planes[p], src.planes[p], dst.rowSize);
    }
    return N_OK;
  }

  const bool toPlanar = dst.isPlanar;
  NByte* const* planes = toPlanar ? dst.planes : src.planes;
  NByte* interleaved = toPlanar ? src.planes[0] : dst.planes[0];
  const bool moved = MoveSamplesOfSize<1, 2, 4, 8>(dst.bitsPerSample / 8, planes, interleaved,
                                                   dst.channelCount, conversion.width, toPlanar);
  return moved ? N_OK : nbase::Fail(N_E_NOT_IMPLEMENTED);
}

}  // namespace nraster
