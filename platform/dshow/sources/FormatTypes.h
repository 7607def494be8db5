// Capture formats as media types, and back.
#pragma once

#include <optional>
#include <span>

#include "platform/StreamBase.h"
#include "sources/CaptureSource.h"

namespace platform::dshow::sources {

CMediaType MediaTypeOf(const CaptureFormat& format);
// The largest sample a frame of the format fills.
LONG MaxFrameBytes(const CaptureFormat& format);
// The index of the format the type names (subtype, width, height with the
// sign that says which row comes first); its rate is not compared.
// nullopt for a type of no listed format, or a video block shorter than a
// VIDEOINFOHEADER.
std::optional<std::size_t> FormatIndexOf(const AM_MEDIA_TYPE& type,
                                         std::span<const CaptureFormat> formats);

}  // namespace platform::dshow::sources
