/*
 * Computes a gray eye picture pixel by pixel from formulas, with no stored image. The seed and
 * side fix a shape once per call; each pixel is then classified as skin, highlight, pupil, iris or
 * sclera, and noise seeded by the frame as well is added. Successive frames of one eye therefore
 * share their geometry and differ only in noise.
 */
#include "simulated-devices/EyeImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace simdevices {
namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state advances before it is mixed, so a seed of 0 does not give 0 as its first number.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high).
  double Between(double low, double high) {
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor scales
    // them into [0, 1).
    return low + (high - low) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
  }

 private:
  std::uint64_t state_;
};

// What a seed fixes about one eye.
struct EyeShape {
  double centreX, centreY;   // the opening's centre
  double halfWidth;          // the opening's half width
  double upperLid, lowerLid; // the lids' heights above and below the centre
  double irisX, irisY, irisRadius, pupilRadius;
  std::array<double, 6> frequencies, phases, weights;  // the iris's radial streaks
};

// Each side gets its own stream: seed 3 uses 6 for the left eye and 7 for the right. The draws are
// taken in a fixed order, so adding or moving one changes every value drawn after it.
EyeShape ShapeFor(std::uint64_t seed, EyeSide side) {
  Random random(seed * 2 + (side == EyeSide::kRight ? 1 : 0));
  EyeShape shape{};
  shape.centreX = kEyeWidth / 2.0 + random.Between(-12, 12);
  shape.centreY = kEyeHeight / 2.0 + random.Between(-10, 10);
  shape.halfWidth = random.Between(220, 250);
  shape.upperLid = random.Between(105, 130);
  shape.lowerLid = random.Between(85, 100);
  shape.irisX = shape.centreX + random.Between(-15, 15);
  shape.irisY = shape.centreY + random.Between(-8, 8);
  shape.irisRadius = random.Between(95, 110);
  shape.pupilRadius = random.Between(28, 45);
  for (std::size_t k = 0; k < shape.frequencies.size(); ++k) {
    // A whole number of waves per turn makes the streaks meet where atan2 jumps from pi to -pi; a
    // fraction would leave a visible seam.
    shape.frequencies[k] = std::floor(random.Between(6, 40));
    shape.phases[k] = random.Between(0, 2 * std::numbers::pi);
    shape.weights[k] = random.Between(0.3, 1.0);
  }
  return shape;
}

double IrisTexture(const EyeShape& shape, double radius, double angle) {
  double streaks = 0;
  double total = 0;
  for (std::size_t k = 0; k < shape.frequencies.size(); ++k) {
    streaks += shape.weights[k] * std::sin(shape.frequencies[k] * angle + shape.phases[k] +
                                           0.04 * radius * (k % 2 == 0 ? 1 : -1));
    total += shape.weights[k];
  }
  // Runs from 0 at the pupil's edge to 1 at the iris's rim.
  const double ring = (radius - shape.pupilRadius) / (shape.irisRadius - shape.pupilRadius);
  // A collarette brighter near the pupil, a dark limbus at the rim.
  const double collarette = ring < 0.35 ? 18 : 0;
  // Darkens linearly over the outer tenth: ring 0.95 gives -17.5, the rim -35.
  const double limbus = ring > 0.9 ? -35 * (ring - 0.9) / 0.1 : 0;
  return 95 + 30 * streaks / total + collarette + limbus;
}

double Pixel(const EyeShape& shape, double x, double y) {
  const double across = (x - shape.centreX) / shape.halfWidth;
  // A parabola, 1 at the centre and 0 at the corners, shapes both lids: halfway out it is 0.75, so
  // an upper lid of 120 stands 90 above the centre there.
  const double lidProfile = 1 - across * across;
  const double upper = shape.centreY - shape.upperLid * lidProfile;
  const double lower = shape.centreY + shape.lowerLid * lidProfile;
  if (lidProfile <= 0 || y < upper || y > lower) {
    // Skin, with the lash line darker along the upper lid.
    const double lash = lidProfile > 0 && y < upper && upper - y < 6 ? -90 : 0;
    return 160 + 15 * std::sin(y * 0.02) + lash;
  }
  const double dx = x - shape.irisX;
  const double dy = y - shape.irisY;
  const double radius = std::sqrt(dx * dx + dy * dy);
  const double highlightX = x - (shape.irisX - 0.3 * shape.pupilRadius);
  const double highlightY = y - (shape.irisY - 0.4 * shape.pupilRadius);
  // Tested before the pupil so that the spot, 8 pixels in radius, shows on top of it; the lid test
  // comes first so that skin covers everything.
  if (highlightX * highlightX + highlightY * highlightY < 64) return 250;
  if (radius < shape.pupilRadius) return 18;
  if (radius < shape.irisRadius) return IrisTexture(shape, radius, std::atan2(dy, dx));
  // Sclera, shaded towards the corners.
  return 215 - 40 * across * across;
}

}  // namespace

std::vector<std::uint8_t> DrawEye(std::uint64_t seed, EyeSide side, std::uint64_t frame) {
  const EyeShape shape = ShapeFor(seed, side);
  // The frame enters only this generator, never the shape.
  Random noise(seed ^ (frame * 0xD1B54A32D192ED03ULL) ^ (side == EyeSide::kRight ? 0xFF : 0));
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kEyeWidth) * kEyeHeight);
  for (int y = 0; y < kEyeHeight; ++y) {
    for (int x = 0; x < kEyeWidth; ++x) {
      // The right eye is the left one's mirror image in its layout.
      const double drawnX = side == EyeSide::kRight ? kEyeWidth - 1 - x : x;
      const double value = Pixel(shape, drawnX, y) + noise.Between(-4, 4);
      pixels[static_cast<std::size_t>(y) * kEyeWidth + x] =
          static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
    }
  }
  return pixels;
}

}  // namespace simdevices
