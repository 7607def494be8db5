// Converting one row: the path chosen at set-up, then the rows move on.
#include <cstdint>

#include "nbase/NCheck.h"
#include "pixels/ConversionPaths.h"
#include "pixels/PixelConversion.h"

namespace {

// Row pointers move through integers: after the last row they may point
// outside the caller's block, where pointer arithmetic would be undefined.
void AdvancePlanes(NPixelConversionSide& side) {
  for (NUInt p = 0; p < side.planeCount; ++p) {
    side.planes[p] = reinterpret_cast<NByte*>(reinterpret_cast<std::uintptr_t>(side.planes[p]) +
                                              static_cast<std::uintptr_t>(side.stride));
  }
}

void RunConverter(const NPixelConversion& conversion, NPixelFastConverter converter) {
  NByte* dstChannels[kMaxPlaneCount];
  NByte* srcChannels[kMaxPlaneCount];
  const NSizeType dstStep =
      nraster::ChannelPointers(conversion.dst, conversion.dst.planes, dstChannels);
  const NSizeType srcStep =
      nraster::ChannelPointers(conversion.src, conversion.src.planes, srcChannels);
  converter(dstChannels, dstStep, conversion.dst.palette, conversion.dst.paletteLength, srcChannels,
            srcStep, conversion.src.palette, conversion.src.paletteLength, conversion.width);
}

NResult ConvertRow(NPixelConversion& conversion) {
  if (conversion.fastConverter != nullptr) {
    RunConverter(conversion, conversion.fastConverter);
    return N_OK;
  }
  if (conversion.copyRows) return nraster::CopyRow(conversion);
  if (conversion.directConverter != nullptr) {
    RunConverter(conversion, conversion.directConverter);
    return N_OK;
  }
  return nraster::ConvertRowThroughDoubles(conversion);
}

}  // namespace

namespace nraster {

NSizeType ChannelPointers(const NPixelConversionSide& side, NByte* const* planes,
                          NByte** channels) {
  if (side.isPlanar) {
    for (NUInt c = 0; c < side.planeCount; ++c) channels[c] = planes[c];
    return 1;
  }
  // Sub-byte rows have one channel, so the offsets are whole bytes.
  for (NUInt c = 0; c < side.channelCount; ++c) {
    channels[c] = planes[0] + std::size_t{c} * side.sampleSize;
  }
  return side.channelCount;
}

}  // namespace nraster

NResult NPixelConversionRun(NPixelConversion* conversion) {
  NErrorReset();
  N_CHECK_NOT_NULL(conversion);
  N_CHECK(ConvertRow(*conversion));
  AdvancePlanes(conversion->dst);
  AdvancePlanes(conversion->src);
  return N_OK;
}

NResult NPixelConversionRunInto(NPixelConversion* conversion, void* dstRow) {
  NErrorReset();
  N_CHECK_NOT_NULL(conversion);
  N_CHECK_NOT_NULL(dstRow);
  if (conversion->dst.planeCount != 1) return nbase::Fail(N_E_INVALID_OPERATION);
  conversion->dst.planes[0] = static_cast<NByte*>(dstRow);
  N_CHECK(NPixelConversionRun(conversion));
  return N_OK;
}
