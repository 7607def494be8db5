// What a JPEG 2000 codestream declares about the work of decoding it, read
// through the bounded cursor before OpenJPEG allocates anything: the image
// and tile size segment, and the smallest code-block any coding style
// segment of the main or a tile-part header asks for.
#pragma once

#include <cstdint>
#include <span>

#include "NDefs.h"

namespace nraster {

// Code-blocks are 4 to 1024 samples wide and high.
constexpr NULong kJ2kSmallestCodeBlockArea = 16;

struct J2kCodestreamSize {
  NULong width = 0;
  NULong height = 0;
  NUInt componentCount = 0;
  NULong tileCount = 0;
  // Samples of the smallest code-block; kJ2kSmallestCodeBlockArea when a
  // header past the size segment cannot be read.
  NULong smallestCodeBlockArea = kJ2kSmallestCodeBlockArea;
  // Bytes of the codestream.
  NULong length = 0;
};

// False when the codestream does not start with its size segment or that
// segment places the image or the tiles off the grid.
bool ReadJ2kCodestreamSize(std::span<const std::uint8_t> codestream, J2kCodestreamSize& size);

}  // namespace nraster
