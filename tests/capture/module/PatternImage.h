// What an RGB image of the synthetic pattern scene shows, read the way a
// user of SensorHub's frames reads them: rows top first, bytes in red,
// green, blue order. The marks are those of the scene's layout.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "NImage.h"
#include "sources/synthetic/PatternLayout.h"

struct Rgb {
  int red;
  int green;
  int blue;
};

struct PatternImage {
  Rgb corners[4];  // top left, top right, bottom left, bottom right
  int counter;     // -1 when a cell was neither black nor white

  static PatternImage Of(HNImage image) {
    using platform::dshow::sources::synthetic::PatternLayout;
    NUInt width = 0, height = 0, stride = 0;
    void* pixels = nullptr;
    NImageGetWidth(image, &width);
    NImageGetHeight(image, &height);
    NImageGetStride(image, &stride);
    NImageGetPixels(image, &pixels);
    const auto pixel = [&](std::int64_t x, std::int64_t y) {
      const auto* at = static_cast<const std::uint8_t*>(pixels) + y * stride + x * 3;
      return Rgb{at[0], at[1], at[2]};
    };
    const std::int64_t w = width, h = height;
    const PatternLayout layout = PatternLayout::For(w, h);
    const std::int64_t middle = layout.corner / 2;
    PatternImage seen{{pixel(middle, middle), pixel(w - 1 - middle, middle),
                       pixel(middle, h - 1 - middle), pixel(w - 1 - middle, h - 1 - middle)},
                      0};
    for (int bit = 0; bit < platform::dshow::sources::synthetic::kCounterBits; ++bit) {
      const int green = pixel(layout.counterLeft + bit * layout.cell + layout.cell / 2,
                              layout.counterTop + layout.cell / 2)
                            .green;
      if (green > 64 && green < 192) seen.counter = -1;
      if (seen.counter >= 0) seen.counter = seen.counter << 1 | (green >= 192 ? 1 : 0);
    }
    return seen;
  }
};

// The scene's corner colours as RGB.
inline Rgb RgbOf(const platform::dshow::sources::synthetic::Bgr& colour) {
  return {colour.red, colour.green, colour.blue};
}

inline bool Near(const Rgb& seen, const Rgb& expected, int tolerance) {
  return std::abs(seen.red - expected.red) <= tolerance &&
         std::abs(seen.green - expected.green) <= tolerance &&
         std::abs(seen.blue - expected.blue) <= tolerance;
}
