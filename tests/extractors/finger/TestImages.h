// Images the fingerprint stage tests build: owned pixels with the row array
// the stages take, and the patterns whose orientation is known.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "NErrors.h"
#include "finger/rows/RowImage.h"

namespace fingertest {

class TestImage {
 public:
  TestImage(NUInt width, NUInt height, NByte fill = 0)
      : width_(width), height_(height), pixels_(std::size_t{width} * height, fill), rows_(height) {
    for (NUInt y = 0; y < height; ++y) rows_[y] = pixels_.data() + std::size_t{y} * width;
  }
  TestImage(const TestImage& other) : TestImage(other.width_, other.height_) {
    pixels_ = other.pixels_;
  }
  TestImage& operator=(const TestImage&) = delete;

  nfe::RowImage Image() const { return {width_, height_, rows_.data()}; }
  NByte& At(NUInt x, NUInt y) { return rows_[y][x]; }
  NByte At(NUInt x, NUInt y) const { return rows_[y][x]; }
  NUInt Width() const { return width_; }
  NUInt Height() const { return height_; }
  const std::vector<NByte>& Pixels() const { return pixels_; }

 private:
  NUInt width_;
  NUInt height_;
  std::vector<NByte> pixels_;
  std::vector<NByte*> rows_;
};

// Each pixel from value(x, y).
inline TestImage MakeImage(NUInt width, NUInt height,
                           const std::function<NInt(NInt x, NInt y)>& value) {
  TestImage image(width, height);
  for (NUInt y = 0; y < height; ++y) {
    for (NUInt x = 0; x < width; ++x)
      image.At(x, y) = static_cast<NByte>(value(static_cast<NInt>(x), static_cast<NInt>(y)));
  }
  return image;
}

inline TestImage RandomImage(NUInt width, NUInt height, std::uint32_t seed) {
  std::mt19937 random(seed);
  return MakeImage(width, height, [&](NInt, NInt) { return static_cast<NInt>(random() & 255); });
}

// Sine ridges whose intensity changes along the direction (dx, dy), with
// the given period in pixels: the ridges run across that direction.
inline TestImage Stripes(NUInt width, NUInt height, double dx, double dy, double period) {
  const double norm = std::hypot(dx, dy);
  return MakeImage(width, height, [&](NInt x, NInt y) {
    const double phase = 2.0 * 3.14159265358979323846 * (x * dx + y * dy) / (norm * period);
    return static_cast<NInt>(std::lround(127.5 + 120.0 * std::sin(phase)));
  });
}

}  // namespace fingertest
