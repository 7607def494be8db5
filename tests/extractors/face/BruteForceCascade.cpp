/*
 * Scores a cascade of rectangle features at each window position by direct pixel sums.
 * BruteForceEvaluate takes the stage sums of a window from BruteForceStageSums, which puts each
 * feature through FeatureValue and Inside, and the pixels come from PaddedImage::Sum. Nothing is
 * kept between windows; detected and best are added to, so one pair can gather several scales or
 * models.
 */
#include "extractors/face/BruteForceCascade.h"

#include <algorithm>
#include <array>

#include "facetest/ReferenceFeatures.h"

namespace facetest {

namespace {

// Rounds halves up for sizes of zero or more: at scale 1.25, 2 becomes 3 and 21 becomes 26.
int64_t ScaledSize(double scale, int64_t size) { return static_cast<int64_t>(scale * size + 0.5); }

// The feature's value in the window at (x, y).
int64_t FeatureValue(const NleCalcFeature& feature, double scale, const PaddedImage& image,
                     int64_t x, int64_t y) {
  std::array<int64_t, 6> sizes{};
  for (int k = 0; k < 6; ++k) sizes[k] = ScaledSize(scale, feature.Sizes[k]);
  const int64_t originX = x + ScaledSize(scale, feature.X);
  const int64_t originY = y + ScaledSize(scale, feature.Y);
  const ReferenceShape shape = ReferenceShapeOf(feature.Type, sizes);
  // Starts at zero so that a shape with fewer than four rectangles adds nothing for the rest; more
  // than four would not fit.
  std::array<int64_t, 4> R{};
  for (std::size_t r = 0; r < shape.rectangles.size(); ++r) {
    const Rect& rect = shape.rectangles[r];
    R[r] = image.Sum(originX + rect.x, originY + rect.y, rect.width, rect.height);
  }
  if (feature.Type < 100) return (R[0] - R[1] - R[2]) / shape.areaA - (R[1] + R[2]) / shape.areaB;
  return (R[0] + R[3]) / shape.areaA - (R[1] + R[2]) / shape.areaB;
}

// Low <= value <= Low + Width, where a value below Low wraps around 2^32.
bool Inside(const NleHiddenFeature& hidden, int64_t value) {
  int64_t distance = value - hidden.Low;
  // With Low 10 and Width 5, 15 is inside at distance 5, while 8 gives -2, wraps to 4294967294 and
  // is outside.
  if (distance < 0) distance += int64_t{1} << 32;
  return distance <= int64_t{hidden.Width};
}

}  // namespace

int64_t PaddedImage::Sum(int64_t x, int64_t y, int64_t w, int64_t h) const {
  int64_t sum = 0;
  for (int64_t row = y; row < y + h; ++row) {
    for (int64_t column = x; column < x + w; ++column) {
      // Takes the border off; positions outside the pixels, even beyond the border, count as zero.
      const int64_t ix = column - bx, iy = row - by;
      if (ix >= 0 && ix < width && iy >= 0 && iy < height) sum += pixels[iy * width + ix];
    }
  }
  return sum;
}

std::vector<NUInt> BruteForceStageSums(const CascadeModelData& model, const PaddedImage& image,
                                       double scale, int64_t x, int64_t y) {
  std::vector<NUInt> sums;
  std::size_t feature = 0;
  for (const NUInt stageSize : model.featureCounts) {
    NUInt sum = 0;
    // The feature index runs on across stages: with counts 2 and 3, the second stage uses features
    // 2 to 4.
    for (NUInt i = 0; i < stageSize; ++i, ++feature) {
      const NleHiddenFeature& hidden = model.hiddenFeatures[feature];
      const int64_t value = FeatureValue(model.calcFeatures[feature], scale, image, x, y);
      sum += Inside(hidden, value) ? hidden.InsideValue : hidden.OutsideValue;
    }
    sums.push_back(sum);
  }
  return sums;
}

void BruteForceEvaluate(const CascadeModelData& model, const PaddedImage& image,
                        const NleScaleInfo& scale, const NleRegion* region,
                        std::vector<NleDetection>& detected, NleDetection& best) {
  int64_t xMin = scale.XMin, xEnd = scale.XEnd, yMin = scale.YMin, yEnd = scale.YEnd;
  if (region != nullptr) {
    xMin = std::max<int64_t>(xMin, region->X);
    xEnd = std::min<int64_t>(xEnd, int64_t{region->X} + region->Width);
    yMin = std::max<int64_t>(yMin, region->Y);
    yEnd = std::min<int64_t>(yEnd, int64_t{region->Y} + region->Height);
  }
  // An empty range leaves detected and best as they were.
  if (xEnd < xMin || yEnd < yMin) return;
  for (int64_t y = yMin; y < yEnd; y += scale.Step) {
    for (int64_t x = xMin; x < xEnd; x += scale.Step) {
      NUInt total = 0;
      bool passed = true;
      const std::vector<NUInt> sums = BruteForceStageSums(model, image, scale.Scale, x, y);
      for (std::size_t s = 0; s < sums.size() && passed; ++s) {
        // Equality fails. Sums 30, 20 against thresholds 25, 20 stop at the second stage with a
        // total of 30.
        passed = sums[s] > model.thresholds[s];
        if (passed) total += sums[s];
      }
      const NleDetection window{static_cast<NInt>(x), static_cast<NInt>(y),
                                static_cast<NInt>(scale.WindowWidth),
                                static_cast<NInt>(scale.WindowHeight), 0, 0, model.angle, total};
      if (passed) detected.push_back(window);
      // A window that failed a later stage can still become best by its partial total; ties keep
      // the earlier window, and best keeps its own yaw and pitch.
      if (total > best.Score) {
        best = NleDetection{window.X, window.Y, window.Width, window.Height, best.Yaw, best.Pitch,
                            model.angle, total};
      }
    }
  }
}

}  // namespace facetest
