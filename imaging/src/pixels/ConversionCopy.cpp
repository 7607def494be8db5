// The copy path: both sides hold the same samples, in the same or in the
// other layout (planar against interleaved).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "nbase/NCheck.h"
#include "pixels/ConversionPaths.h"
#include "pixels/Rgb24Shuffles.h"

namespace {

// Samples of one byte size, moved as unsigned integers of that size.
template <std::size_t kSampleSize>
using Sample = std::conditional_t<
    kSampleSize == 1, std::uint8_t,
    std::conditional_t<kSampleSize == 2, std::uint16_t,
                       std::conditional_t<kSampleSize == 4, std::uint32_t, std::uint64_t>>>;

template <typename T>
inline T Load(const NByte* at) {
  T sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

template <typename T>
inline void Store(NByte* at, T sample) {
  std::memcpy(at, &sample, sizeof sample);
}

// Samples of pixel x between the planes and the interleaved row (position
// x * kChannels + c). The planes and the row never overlap, and saying so
// (with the channel count a constant) lets the compiler vectorise the loops
// without checking at run time.
template <typename T, NUInt kChannels>
void ToPlanar(const NByte* __restrict row, NByte* __restrict p0, NByte* __restrict p1,
              NByte* __restrict p2, NByte* __restrict p3, std::size_t width) {
  constexpr std::size_t kSize = sizeof(T);
  for (std::size_t x = 0; x < width; ++x) {
    const NByte* pixel = row + x * kChannels * kSize;
    Store(p0 + x * kSize, Load<T>(pixel));
    if constexpr (kChannels > 1) Store(p1 + x * kSize, Load<T>(pixel + kSize));
    if constexpr (kChannels > 2) Store(p2 + x * kSize, Load<T>(pixel + 2 * kSize));
    if constexpr (kChannels > 3) Store(p3 + x * kSize, Load<T>(pixel + 3 * kSize));
  }
}

template <typename T, NUInt kChannels>
void ToInterleaved(NByte* __restrict row, const NByte* __restrict p0, const NByte* __restrict p1,
                   const NByte* __restrict p2, const NByte* __restrict p3, std::size_t width) {
  constexpr std::size_t kSize = sizeof(T);
  for (std::size_t x = 0; x < width; ++x) {
    NByte* pixel = row + x * kChannels * kSize;
    Store(pixel, Load<T>(p0 + x * kSize));
    if constexpr (kChannels > 1) Store(pixel + kSize, Load<T>(p1 + x * kSize));
    if constexpr (kChannels > 2) Store(pixel + 2 * kSize, Load<T>(p2 + x * kSize));
    if constexpr (kChannels > 3) Store(pixel + 3 * kSize, Load<T>(p3 + x * kSize));
  }
}

// Moves every sample between the planes and the interleaved row, in the
// direction given; the pointers past the channel count are not used.
template <std::size_t kSampleSize, NUInt kChannels>
void MoveSamples(NByte* const* planes, NByte* interleaved, NUInt width, bool toPlanar) {
  using T = Sample<kSampleSize>;
  NByte* p[4] = {};
  std::copy_n(planes, kChannels, p);
  if constexpr (kSampleSize == 1 && kChannels == 3) {
    if (toPlanar) {
      nraster::Rgb24ToPlanesSse2(interleaved, p[0], p[1], p[2], width);
    } else {
      nraster::PlanesToRgb24Sse2(p[0], p[1], p[2], interleaved, width);
    }
  } else if (toPlanar) {
    ToPlanar<T, kChannels>(interleaved, p[0], p[1], p[2], p[3], width);
  } else {
    ToInterleaved<T, kChannels>(interleaved, p[0], p[1], p[2], p[3], width);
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

void Rgb24ToPlanesScalar(const NByte* rgb, NByte* red, NByte* green, NByte* blue,
                         std::size_t count) {
  ToPlanar<std::uint8_t, 3>(rgb, red, green, blue, nullptr, count);
}

void PlanesToRgb24Scalar(const NByte* red, const NByte* green, const NByte* blue, NByte* rgb,
                         std::size_t count) {
  ToInterleaved<std::uint8_t, 3>(rgb, red, green, blue, nullptr, count);
}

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
