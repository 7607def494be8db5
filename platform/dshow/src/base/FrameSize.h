// The bytes that one frame of an uncompressed video type fills.
#pragma once

#include <cstdint>

#include "platform/MediaTypes.h"

namespace platform::dshow {

// Rows padded to four bytes, as bitmaps store them; 0 for a compressed or
// a non-video type (whose sample length says nothing of its frame), and
// the largest value for a format that no sample can hold (no size, or one
// past a LONG), so that no sample passes for it.
std::int64_t UncompressedFrameBytes(const AM_MEDIA_TYPE& type);

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to four.
constexpr std::int64_t BitmapStride(std::int64_t width, std::int64_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

}  // namespace platform::dshow
