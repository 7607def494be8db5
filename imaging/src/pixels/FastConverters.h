// Converters for the common format pairs, above all camera frames on their way to
// the extractors' 8-bit gray; they work on bytes with integer arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NPixelFormat.h"

// Channel pointers address the first sample of each channel (gray, or red,
// green, blue); consecutive samples of a channel are `step` bytes apart.
// Indexed sources are read one index byte per pixel, consecutively, and an
// index at or above the palette length reads as black. Converters never fail.
using NPixelFastConversion = void(NByte* const* dstChannels, NSizeType dstStep,
                                  const void* dstPalette, NUInt dstPaletteLength,
                                  const NByte* const* srcChannels, NSizeType srcStep,
                                  const void* srcPalette, NUInt srcPaletteLength, NUInt width);
using NPixelFastConverter = NPixelFastConversion*;

NPixelFastConversion NPixelConvertRgb24ToGray8;
NPixelFastConversion NPixelConvertIndexed8ToGray8;
NPixelFastConversion NPixelConvertGray8ToRgb24;
NPixelFastConversion NPixelConvertIndexed8ToRgb24;

// The converter for a destination and a source format, or NULL. Interleaved
// and planar layouts of the same samples select the same converter.
NPixelFastConverter NPixelFindFastConverter(NPixelFormat dstPixelFormat,
                                            NPixelFormat srcPixelFormat);

namespace nraster {

// gray = (299 R + 587 G + 114 B + 500) / 1000, rounded half up by the integer
// division.
constexpr NByte GrayOfRgb(NUInt red, NUInt green, NUInt blue) {
  return static_cast<NByte>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// The scalar and SSE2 forms of RGB24 to GRAY8; they give the same bytes.
void Rgb24ToGray8Scalar(const NByte* const rgbChannels[3], std::size_t srcStep, NByte* gray,
                        std::size_t dstStep, std::size_t count);
void Rgb24ToGray8InterleavedSse2(const NByte* rgb, NByte* gray, std::size_t count);
void Rgb24ToGray8PlanarSse2(const NByte* const rgbPlanes[3], NByte* gray, std::size_t count);

// Interleaved RGB24 rows from gray (a scalar and an SSE2 form giving the
// same bytes), and from 8-bit indices through a table of 256 colours (R, G,
// B in the low three bytes of each word).
void Gray8ToInterleavedRgb24(const NByte* gray, NByte* rgb, std::size_t count);
void Gray8ToInterleavedRgb24Sse2(const NByte* gray, NByte* rgb, std::size_t count);
void ColorsToInterleavedRgb24(const std::uint32_t colors[256], const NByte* indices, NByte* rgb,
                              std::size_t count);

}  // namespace nraster
