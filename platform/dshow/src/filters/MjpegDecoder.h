// One motion-JPEG frame decoded into bottom-up BGR rows.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace platform::dshow {

// False for a frame that libjpeg cannot decode, that draws any warning
// (a broken entropy-coded segment is one), that holds more scans than a
// JPEG frame may (bytes/JpegScanLimit.h), or whose size differs from
// `width` x `height`; the rows are then not all written.
bool DecodeMjpegFrame(const BYTE* jpeg, std::int64_t length, std::int64_t width,
                      std::int64_t height, BYTE* bgr, std::int64_t stride);

}  // namespace platform::dshow
