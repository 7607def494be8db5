// The descriptor a grabber gives a 24-bit DIB frame: rows padded to four
// bytes, as the 16-bit stride holds them.
#pragma once

#include <cstdint>

#include "capture/IFrameImageData.h"

namespace capturetest {

constexpr std::uint16_t DibStride(std::uint16_t width) {
  return static_cast<std::uint16_t>((3 * width + 3) & ~3);
}

constexpr capture::FrameFormat DibFormat(std::uint16_t width, std::uint16_t height, bool bottomUp,
                                         std::uint32_t pixelsPerMetre) {
  const std::uint16_t stride = DibStride(width);
  return {.width = width,
          .height = height,
          .stride = stride,
          .rowPadding = static_cast<std::uint16_t>(stride - 3 * width),
          .bitsPerPixel = 24,
          .constantOne = 1,
          .planes = 1,
          .bottomUp = static_cast<std::uint8_t>(bottomUp),
          .imageSize = std::uint32_t{stride} * height,
          .horzPixelsPerMetre = pixelsPerMetre,
          .vertPixelsPerMetre = pixelsPerMetre};
}

}  // namespace capturetest
