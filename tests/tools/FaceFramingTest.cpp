#include <gtest/gtest.h>

#include "FaceCrops.h"

namespace {

using namespace cascadetrain;

// A crop whose grey level is its x (or y) coordinate, so a cut window's
// pixels tell where in the crop they were sampled.
GrayImage Ramp(bool alongX) {
  constexpr int kSide = 220;
  GrayImage crop{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide)};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) crop.pixels[y * kSide + x] = alongX ? x : y;
  }
  return crop;
}

// The crop coordinate along the window's middle row (or column) as a line
// over the window pixel position: intercept and slope.
std::pair<double, double> FitLine(const Patch& patch, bool alongX) {
  double sumT = 0, sumV = 0, sumTT = 0, sumTV = 0;
  for (int t = 0; t < kWindowSize; ++t) {
    const double value = alongX ? patch[12 * kWindowSize + t] : patch[t * kWindowSize + 12];
    sumT += t;
    sumV += value;
    sumTT += double(t) * t;
    sumTV += t * value;
  }
  const double n = kWindowSize;
  const double slope = (n * sumTV - sumT * sumV) / (n * sumTT - sumT * sumT);
  return {(sumV - slope * sumT) / n, slope};
}

// A detector whose boxes D put the labelled face box F at a measured framing
// of D is trained again on windows whose face box (the middle two thirds)
// lies at that framing of F: in the crop, the window's box starts at
// F + (left, top) x F's width and is width times as wide.
TEST(FaceFraming, CompensatedWindowsHoldTheFaceByTheInverseFraming) {
  // Eyes 40 apart, off the pixel grid so that no level is cut halfway.
  const LabelledFace face{"", 85.25, 90.25, 125.25, 90.25};
  // The labelled face box: twice the eye distance wide, the eyes a quarter
  // of it above its centre.
  const double faceWidth = 80, faceCentreX = 105.25, faceCentreY = 110.25;
  for (const EyeFraming measured :
       {EyeFraming{0, 0, 1}, EyeFraming{-0.015, -0.015, 1.046}, EyeFraming{0.05, -0.03, 0.9}}) {
    Augmentation augmentation;
    augmentation.maxRollJitter = 0;
    augmentation.maxScaleJitter = 0;
    augmentation.maxShift = 0;
    augmentation.minContrast = augmentation.maxContrast = 1;
    augmentation.maxBrightness = 0;
    CompensateFraming(measured, augmentation);
    SeededRandom random(1);
    const Framing framing = DrawFraming(FramingKind::kOnFace, augmentation, random);

    const double boxWidth = faceWidth * measured.width;
    const double boxLeft = faceCentreX - faceWidth / 2 + measured.left * faceWidth;
    const double boxTop = faceCentreY - faceWidth / 2 + measured.top * faceWidth;
    for (const bool alongX : {true, false}) {
      Patch patch;
      ASSERT_TRUE(CutFaceWindow(Ramp(alongX), face, false, framing, patch));
      const auto [origin, step] = FitLine(patch, alongX);
      // The window's face box spans window pixels 3.5 .. 19.5. The levels are
      // rounded to integers, which can leave the fit a few tenths of a crop
      // pixel off; the compensations tested move the box by several pixels.
      const double start = origin + 3.5 * step;
      EXPECT_NEAR(16 * step, boxWidth, 0.5) << measured.width;
      EXPECT_NEAR(start, alongX ? boxLeft : boxTop, 0.5) << measured.width << ' ' << alongX;
    }
  }
}

}  // namespace
