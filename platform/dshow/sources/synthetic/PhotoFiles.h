// Photographs for the photos scene: PNG and JPEG files read into canvases
// and scaled to a frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "sources/synthetic/Canvas.h"

namespace platform::dshow::sources::synthetic {

// nullopt for a file that is neither a readable PNG nor a readable JPEG,
// or whose sides pass 8192 pixels.
std::optional<Canvas> ReadPhoto(const std::string& path);

// The JPEG photo of an open file, from its position on; nullopt when
// libjpeg cannot read it, when it breaks a rule of every JPEG reader
// (src/jpeg/JpegReader.h) or when its sides pass 8192 pixels.
std::optional<Canvas> ReadJpegPhoto(std::FILE* file);

// The photo scaled (bilinear) to the largest size that fits the frame
// with its proportions kept.
Canvas ScaleToFit(const Canvas& photo, std::int64_t width, std::int64_t height);

}  // namespace platform::dshow::sources::synthetic
