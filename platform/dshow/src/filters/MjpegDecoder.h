// One motion-JPEG frame decoded into bottom-up BGR rows.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "src/jpeg/JpegOutcome.h"
#include "src/jpeg/JpegWork.h"

namespace platform::dshow {

// kDecoded, or why the frame is refused: it is not a JPEG that libjpeg
// decodes, it draws a warning (a broken entropy-coded segment is one), its
// size differs from `width` x `height`, it breaks a rule of the layer's
// JPEG reader (src/jpeg/JpegReader.h), or its whole-image buffers would
// make it cost far more than a baseline frame of its size. The rows are
// not all written unless it is decoded. `work`, when given, receives what
// libjpeg was let decode.
JpegOutcome DecodeMjpegFrame(const BYTE* jpeg, std::int64_t length, std::int64_t width,
                             std::int64_t height, BYTE* bgr, std::int64_t stride, JpegWork* work = nullptr);

}  // namespace platform::dshow
