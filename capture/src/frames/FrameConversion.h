// The capturer's own frame processing: a grabbed 24-bit DIB frame copied once
// into a buffer that the new record owns, top row first in R, G, B order,
// with an RGB image over it; a frame of any other layout is copied as it is,
// without an image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "capture/IFrameImageData.h"

namespace capture {

using SwapRowKernel = void (*)(const std::uint8_t* source, std::uint8_t* destination,
                               std::size_t bytes);

// Fills destination (a fresh record) from source; true when the frame is
// refused: a size of zero, more descriptors than a record holds, a negative
// data size, a row too wide for the 16-bit stride, a stride shorter than its
// pixels, or no memory. A refused destination is ended by ReleaseIfOwned.
bool ConvertFrame(IFrameImageData& destination, IFrameImageData& source, SwapRowKernel swapRow);

// ConvertFrame with the SSE2 row kernel.
bool ProcessGrabbedFrame(IFrameImageData& destination, IFrameImageData& source);

}  // namespace capture
