// Each pixel is the mean of 3 x 3 samples of the eye's shapes, so that the
// circles' edges lie where their radii say to a fraction of a pixel.
#include "iristest/SyntheticEye.h"

#include <algorithm>
#include <cmath>

namespace iristest {

namespace {

constexpr int kSubsamples = 3;
constexpr int kHighlightCount = 8;
constexpr int kHighlightLevel = 250;
constexpr double kPi = 3.14159265358979323846;

struct Shapes {
  const EyeShape& shape;
  double shift;

  double Level(double x, double y) const {
    x -= shift;
    const Circle& pupil = shape.pupil;
    const Circle& iris = shape.iris;
    if (shape.highlights) {
      // Small round reflections on a ring half way out in the pupil.
      const double ring = 0.5 * pupil.r;
      const double spot = std::max(1.5, 0.09 * pupil.r);
      for (int k = 0; k < kHighlightCount; ++k) {
        const double a = 2 * kPi * k / kHighlightCount;
        if (std::hypot(x - pupil.x - ring * std::cos(a), y - pupil.y - ring * std::sin(a)) < spot) {
          return kHighlightLevel;
        }
      }
    }
    if (shape.eyelids && InLid(x, y)) return shape.scleraLevel - 25;
    const double toPupil = std::hypot(x - pupil.x, y - pupil.y);
    if (toPupil < pupil.r) return shape.pupilLevel;
    const double toIris = std::hypot(x - iris.x, y - iris.y);
    if (toIris < iris.r) {
      // Radial furrows and rings: texture without a circle of its own.
      const double angle = std::atan2(y - iris.y, x - iris.x);
      return shape.irisLevel + 10 * std::sin(24 * angle) * std::sin(toIris / 3.0);
    }
    return shape.scleraLevel;
  }

  // Lids: parabolas through points a fifth of the iris radius inside its top
  // and a tenth inside its bottom.
  bool InLid(double x, double y) const {
    const Circle& iris = shape.iris;
    const double u = (x - iris.x) / (2.2 * iris.r);
    const double upper = iris.y - 0.8 * iris.r + 2.2 * iris.r * u * u;
    const double lower = iris.y + 0.9 * iris.r - 2.2 * iris.r * u * u;
    return y < upper || y > lower;
  }
};

// A small generator of its own, so that the noise is the same everywhere.
struct Noise {
  std::uint32_t state;
  int Next(int amplitude) {
    state = state * 1664525U + 1013904223U;
    if (amplitude == 0) return 0;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(2 * amplitude + 1)) -
           amplitude;
  }
};

}  // namespace

std::vector<std::uint8_t> DrawEye(const EyeShape& shape) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(shape.width) * shape.height);
  Noise noise{shape.seed};
  for (int y = 0; y < shape.height; ++y) {
    const Shapes shapes{shape, y % 2 == 1 ? static_cast<double>(shape.interlaceShift) : 0.0};
    for (int x = 0; x < shape.width; ++x) {
      double sum = 0;
      for (int j = 0; j < kSubsamples; ++j) {
        for (int i = 0; i < kSubsamples; ++i) {
          sum += shapes.Level(x + (i + 0.5) / kSubsamples - 0.5, y + (j + 0.5) / kSubsamples - 0.5);
        }
      }
      const double value = sum / (kSubsamples * kSubsamples) + noise.Next(shape.noise);
      pixels[static_cast<std::size_t>(y) * shape.width + x] =
          static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return pixels;
}

}  // namespace iristest
