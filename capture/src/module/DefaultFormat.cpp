#include "module/DefaultFormat.h"

#include <cstdint>

namespace capture::module {
namespace {

constexpr NInt kPreferredWidth = 640;
constexpr NInt kPreferredHeight = 480;

std::int64_t AreaOf(const VideoFormat& format) {
  // The unset (-1, -1) counts as an area of 1.
  return std::int64_t{format.width} * format.height;
}

}  // namespace

void DefaultFormatChooser::Offer(const VideoFormat& format) {
  if (format.width == kPreferredWidth && format.height == kPreferredHeight) {
    current_.width = kPreferredWidth;
    current_.height = kPreferredHeight;
    if (format.frameRate > -1.0f) current_.frameRate = format.frameRate;
    chosen_ = true;
    return;
  }
  if (current_.width == kPreferredWidth || current_.height == kPreferredHeight) return;
  const std::int64_t area = AreaOf(format);
  const std::int64_t currentArea = AreaOf(current_);
  // On equal area with a higher rate the whole format is taken, so that the
  // default is always one of the listed formats.
  if (area > currentArea || (area == currentArea && format.frameRate > current_.frameRate)) {
    current_ = format;
    chosen_ = true;
  }
}

}  // namespace capture::module
