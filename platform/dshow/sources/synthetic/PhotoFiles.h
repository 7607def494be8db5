// Photographs for the photos scene: PNG and JPEG files read into canvases
// and scaled to a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sources/synthetic/Canvas.h"
#include "src/jpeg/JpegWork.h"

namespace platform::dshow::sources::synthetic {

// nullopt for a file that is neither a readable PNG nor a readable JPEG,
// or whose sides pass 8192 pixels.
std::optional<Canvas> ReadPhoto(const std::string& path);

// The JPEG photo of a file's bytes; nullopt when libjpeg cannot read it,
// when it breaks a rule of the layer's JPEG reader (src/jpeg/JpegReader.h)
// or when its sides pass 8192 pixels. `work`, when given, receives what
// libjpeg was let decode.
std::optional<Canvas> ReadJpegPhoto(std::span<const BYTE> jpeg, JpegWork* work = nullptr);

// The photo scaled (bilinear) to the largest size that fits the frame
// with its proportions kept.
Canvas ScaleToFit(const Canvas& photo, std::int64_t width, std::int64_t height);

}  // namespace platform::dshow::sources::synthetic
