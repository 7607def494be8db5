// The copy path: both sides hold the same samples, in the same or in the
// other layout (planar against interleaved).
#include <cstring>

#include "NCheck.h"
#include "pixels/ConversionPaths.h"

namespace {

// Moves every sample between plane c (pixel x) and the interleaved row
// (position x * channelCount + c), in the direction given.
template <std::size_t kSampleSize>
void MoveSamples(NByte* const* planes, NByte* interleaved, NUInt channelCount, NUInt width,
                 bool toPlanar) {
  for (std::size_t x = 0; x < width; ++x) {
    for (NUInt c = 0; c < channelCount; ++c) {
      NByte* planar = planes[c] + x * kSampleSize;
      NByte* packed = interleaved + (x * channelCount + c) * kSampleSize;
      if (toPlanar) {
        std::memcpy(planar, packed, kSampleSize);
      } else {
        std::memcpy(packed, planar, kSampleSize);
      }
    }
  }
}

// Moves samples of one of the given byte sizes; false for any other size
// (sub-byte samples).
template <std::size_t... kSampleSizes>
bool MoveSamplesOfSize(std::size_t sampleSize, NByte* const* planes, NByte* interleaved,
                       NUInt channelCount, NUInt width, bool toPlanar) {
  return ((sampleSize == kSampleSizes &&
           (MoveSamples<kSampleSizes>(planes, interleaved, channelCount, width, toPlanar), true)) ||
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
