#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "biorecords/NRecordLayouts.h"
#include "iris/contours/ContourFit.h"
#include "iristest/SyntheticEye.h"

namespace {

using iristest::Circle;
using iristest::EyeShape;

NERecordBox BoxOf(const Circle& circle) {
  const auto r = static_cast<NInt>(circle.r);
  return {static_cast<NInt>(circle.x) - r, static_cast<NInt>(circle.y) - r, 2 * r, 2 * r};
}

// A record holding only the two circles the fit starts from.
NERecord RecordWithCircles(const Circle& pupil, const Circle& iris) {
  NERecord record{};
  record.FirstBoxPresent = NTrue;
  record.FirstBox = BoxOf(pupil);
  record.SecondBoxPresent = NTrue;
  record.SecondBox = BoxOf(iris);
  return record;
}

EyeShape ConcentricEye(int width, int height, double scale) {
  EyeShape shape;
  shape.width = width;
  shape.height = height;
  shape.pupil = {width / 2.0, height / 2.0, 32 * scale};
  shape.iris = {width / 2.0, height / 2.0, 100 * scale};
  shape.eyelids = false;
  return shape;
}

// The fitted contours against the drawn circles, at every table angle.
void ExpectContoursOn(const float* model, const EyeShape& shape, double tolerance) {
  EXPECT_NEAR(model[nee::kNeeCentreX], shape.pupil.x, tolerance);
  EXPECT_NEAR(model[nee::kNeeCentreY], shape.pupil.y, tolerance);
  for (NInt i = 0; i < nee::kNeeContourAngles; ++i) {
    EXPECT_NEAR(nee::NeeFourierRadiusIndexed(model + nee::kNeeInnerContour, i), shape.pupil.r, tolerance)
        << "angle " << i;
    EXPECT_NEAR(nee::NeeFourierRadiusIndexed(model + nee::kNeeOuterContour, i), shape.iris.r, tolerance)
        << "angle " << i;
  }
}

NResult Fit(const EyeShape& shape, NERecord& record) {
  std::vector<NByte> pixels = iristest::DrawEye(shape);
  return nee::NeeFitContours(nee::NeeImage{shape.width, shape.height, pixels.data()}, &record);
}

// Circles in the record that are a few pixels off: the fit moves onto the
// drawn edges, and a 1280 x 960 eye is fitted at a quarter of its size and
// stored in its own pixels.
TEST(ContourFitTest, CircularEdgesAreReproducedAtAnyImageSize) {
  struct Case {
    int width, height;
    double scale;
    float workingHeight;
  };
  for (const Case& c : {Case{320, 280, 1, 280}, Case{1280, 960, 4, 960}}) {
    const EyeShape shape = ConcentricEye(c.width, c.height, c.scale);
    const Circle offPupil{shape.pupil.x + 2 * c.scale, shape.pupil.y - c.scale,
                          shape.pupil.r + 2 * c.scale};
    const Circle offIris{shape.iris.x - 2 * c.scale, shape.iris.y, shape.iris.r - 3 * c.scale};
    NERecord record = RecordWithCircles(offPupil, offIris);
    ASSERT_EQ(Fit(shape, record), N_OK) << c.width;
    ASSERT_TRUE(record.ExtraBlockPresent);
    // The working height is stored scaled back by the reduction factor.
    EXPECT_EQ(record.ExtraBlock[nee::kNeeWorkingHeight], c.workingHeight);
    ExpectContoursOn(record.ExtraBlock, shape, 2 * c.scale);
  }
}

TEST(ContourFitTest, AnImageUnder32PixelsFails) {
  std::vector<NByte> pixels(31 * 40, 100);
  NERecord record = RecordWithCircles({15, 20, 4}, {15, 20, 12});
  EXPECT_EQ(nee::NeeFitContours(nee::NeeImage{31, 40, pixels.data()}, &record), N_E_FAILED);
}

// Everything usable except the eyelid sectors: 45..135 degrees for both
// contours, 225..315 for the outer one.
TEST(ContourFitTest, EyelidSectorsNeverCount) {
  constexpr NInt kSize = 200;
  std::vector<float> maps(5 * kSize * kSize, 0.5F);
  std::vector<NByte> mask(kSize * kSize);
  const nee::NeeContourMaps contourMaps{kSize, kSize, maps.data(), maps.data() + kSize * kSize,
                                   maps.data() + 2 * kSize * kSize, maps.data() + 3 * kSize * kSize,
                                   maps.data() + 4 * kSize * kSize, mask.data()};
  float model[nee::kNeeContourModelSize] = {};
  model[nee::kNeeCentreX] = model[nee::kNeeCentreY] = 100;
  model[nee::kNeeInnerContour] = 20;
  model[nee::kNeeOuterContour] = 60;
  nee::NeeContourFlags flags = nee::NeeInitialContourFlags();
  const nee::NeeContourScore score = nee::NeeContourEnergy(model, contourMaps, {8, 16, 8, 0.8F}, flags);
  EXPECT_EQ(score.innerCount, 256 - 65);
  EXPECT_EQ(score.outerCount, 256 - 2 * 65);
  for (NInt i = 32; i <= 96; ++i) EXPECT_TRUE(flags.inner[i] && flags.outer[i]) << i;
  for (NInt i = 160; i <= 224; ++i) EXPECT_TRUE(flags.outer[i] && !flags.inner[i]) << i;
}

// Smooth maps of a ring edge at radius 50 around (100, 100), contours with
// harmonics: the analytic gradient of the edge term agrees with finite
// differences of the energy in the centre, the base radii and the stretch.
// The level moves no harmonic, so the smoothness penalties, whose pull is
// shared between the contours by design, stay out of the comparison.
TEST(ContourFitTest, GradientFollowsTheEnergy) {
  constexpr NInt kSize = 200;
  const std::size_t n = kSize * kSize;
  std::vector<float> maps(5 * n);
  std::vector<NByte> mask(n);
  const nee::NeeContourMaps contourMaps{kSize, kSize, maps.data(), maps.data() + n,
                                   maps.data() + 2 * n, maps.data() + 3 * n, maps.data() + 4 * n,
                                   mask.data()};
  for (NInt y = 0; y < kSize; ++y) {
    for (NInt x = 0; x < kSize; ++x) {
      const double dx = x - 100.0;
      const double dy = y - 100.0;
      const double rho = std::hypot(dx, dy) + 1e-9;
      contourMaps.gx[y * kSize + x] = static_cast<float>(dx / rho);
      contourMaps.gy[y * kSize + x] = static_cast<float>(dy / rho);
      contourMaps.strength[y * kSize + x] =
          static_cast<float>(std::exp(-(rho - 50) * (rho - 50) / 200) + 0.001 * x);
    }
  }
  float model[nee::kNeeContourModelSize] = {};
  model[nee::kNeeCentreX] = 97;
  model[nee::kNeeCentreY] = 103;
  model[nee::kNeeInnerContour] = 42;
  model[nee::kNeeOuterContour] = 58;
  model[nee::kNeeInnerContour + 1] = 2;
  model[nee::kNeeOuterContour + nee::kNeeContourHarmonics + 2] = -1.5;
  model[nee::kNeeStretchDirection] = 0.4F;
  model[nee::kNeeStretchAmount] = 0.2F;
  const nee::NeeContourLevel level{8, 0, 2, 0.8F};
  nee::NeeContourFlags flags{};
  const nee::NeeContourScore score = nee::NeeContourEnergy(model, contourMaps, level, flags);
  double gradient[nee::kNeeContourModelSize];
  nee::NeeContourGradient(model, contourMaps, level, flags, score, gradient);
  for (const NInt index : {nee::kNeeCentreX, nee::kNeeCentreY, nee::kNeeInnerContour, nee::kNeeOuterContour,
                           nee::kNeeStretchAmount, nee::kNeeStretchDirection}) {
    const double h = index >= nee::kNeeStretchDirection ? 0.01 : 0.05;
    float moved[nee::kNeeContourModelSize];
    std::copy(model, model + nee::kNeeContourModelSize, moved);
    moved[index] = static_cast<float>(model[index] + h);
    const double up = nee::NeeContourEnergy(moved, contourMaps, level, flags).energy;
    moved[index] = static_cast<float>(model[index] - h);
    const double down = nee::NeeContourEnergy(moved, contourMaps, level, flags).energy;
    const double numeric = (up - down) / (2 * h);
    EXPECT_NEAR(gradient[index], numeric, 0.1 * std::fabs(numeric) + 2e-4) << "entry " << index;
  }
}

}  // namespace
