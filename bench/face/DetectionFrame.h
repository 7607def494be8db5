// The input of the face detection benchmarks: a 640 x 480 frame of smooth
// shapes at several sizes over fine noise, so that rectangle means differ from
// window to window at every scale, and an 8-bit image of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "NImage.h"
#include "NObject.h"
#include "NPixelFormat.h"

namespace facebench {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

inline std::vector<uint8_t> MakeFramePixels(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> values(kFrameWidth * kFrameHeight, 0.0);
  // Value noise: random levels on grids of shrinking cells, each bilinearly
  // interpolated and weighted by its cell size.
  for (const int cell : {160, 80, 40, 20, 10, 5}) {
    const int columns = kFrameWidth / cell + 2, rows = kFrameHeight / cell + 2;
    std::vector<double> grid(columns * rows);
    for (double& level : grid) level = unit(rng) * cell;
    for (int y = 0; y < kFrameHeight; ++y) {
      const int gy = y / cell;
      const double fy = static_cast<double>(y % cell) / cell;
      for (int x = 0; x < kFrameWidth; ++x) {
        const int gx = x / cell;
        const double fx = static_cast<double>(x % cell) / cell;
        const double top = grid[gy * columns + gx] * (1 - fx) + grid[gy * columns + gx + 1] * fx;
        const double bottom =
            grid[(gy + 1) * columns + gx] * (1 - fx) + grid[(gy + 1) * columns + gx + 1] * fx;
        values[y * kFrameWidth + x] += top * (1 - fy) + bottom * fy;
      }
    }
  }
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double scale = 239.0 / (*high - *low);
  std::vector<uint8_t> pixels(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double noise = unit(rng) * 16.0;
    pixels[i] = static_cast<uint8_t>(std::lround((values[i] - *low) * scale + noise));
  }
  return pixels;
}

struct FreeImage {
  void operator()(HNObject hImage) const { NObjectFree(hImage); }
};
using FrameImage = std::unique_ptr<NObject, FreeImage>;

// An image with its own rows, default stride.
inline FrameImage MakeFrameImage(const std::vector<uint8_t>& pixels) {
  HNImage hImage = nullptr;
  NImageCreate(NPF_GRAY8, kFrameWidth, kFrameHeight, 0, 0, 0, &hImage);
  NUInt stride = 0;
  void* first = nullptr;
  NImageGetStride(hImage, &stride);
  NImageGetPixels(hImage, &first);
  for (int y = 0; y < kFrameHeight; ++y) {
    std::copy_n(pixels.begin() + y * kFrameWidth, kFrameWidth,
                static_cast<uint8_t*>(first) + std::size_t{stride} * y);
  }
  return FrameImage(hImage);
}

}  // namespace facebench
