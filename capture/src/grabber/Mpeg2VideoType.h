// The media type of the demultiplexer's "video" pin, through which a
// transport-stream device's pictures reach the pass-through filter.
#pragma once

#include <cstdint>

#include "platform/StrmIf.h"

namespace capture::grabber {

// A transport-stream device is opened at this size and goes through the
// demultiplexer.
inline constexpr std::int32_t kTransportWidth = 1440;
inline constexpr std::int32_t kTransportHeight = 1080;

// The MPEG-2 video type with its MPEG2VIDEOINFO block (from CoTaskMemAlloc,
// freed with FreeMediaType); false when the block cannot be had. The block
// holds the whole 86-byte sequence header its cbSequenceHeader declares,
// zeroed, so that a reader of the declared bytes stays inside it.
bool MakeMpeg2VideoType(AM_MEDIA_TYPE& type);

}  // namespace capture::grabber
