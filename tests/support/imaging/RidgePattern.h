// A synthetic fingerprint for the WSQ tests and benchmark: something like a
// rolled print at 500 ppi, ridges about nine pixels apart that curve around
// a core, dark on light inside an oval, with a little sensor noise, on a
// light background.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace ridgepattern {

// width x height samples, rows without gaps.
inline std::vector<std::uint8_t> RidgePattern(unsigned width, unsigned height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-6, 6);
  const double cx = width * 0.5;
  const double cy = height * 0.45;
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double inOval = std::pow(dx / (0.42 * width), 2) + std::pow(dy / (0.48 * height), 2);
      int value = 0;
      if (inOval > 1) {
        value = 232 + noise(random) / 2;
      } else {
        const double radius = std::hypot(dx, 1.3 * dy);
        const double ridge = std::cos(2 * M_PI * radius / 9 + 2 * std::sin(std::atan2(dy, dx)));
        value = static_cast<int>(125 + 85 * ridge) + noise(random);
      }
      samples[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(value);
    }
  }
  return samples;
}

}  // namespace ridgepattern
