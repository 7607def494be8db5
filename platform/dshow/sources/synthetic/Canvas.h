// A frame as the scenes draw it: BGR bytes, rows top first, no padding.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace platform::dshow::sources::synthetic {

struct Canvas {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<BYTE> pixels;

  Canvas() = default;
  Canvas(std::int64_t w, std::int64_t h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 3)) {}
  BYTE* Row(std::int64_t row) { return pixels.data() + row * width * 3; }
  const BYTE* Row(std::int64_t row) const { return pixels.data() + row * width * 3; }
};

}  // namespace platform::dshow::sources::synthetic
