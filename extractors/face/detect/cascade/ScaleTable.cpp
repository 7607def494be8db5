// The scan scales of a classifier and its weak classifiers scaled to each:
// built for one integral-image geometry and rebuilt when it changes.
#include <algorithm>
#include <cmath>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "common/ScratchBlock.h"
#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/FeatureShapes.h"
#include "face/detect/cascade/ScaleTables.h"

namespace {

// The float next above 1 minus 1: scales within it of maxScale still count.
constexpr float kScaleEpsilon = 1.1920928955078125e-07f;

// Columns and rows of integral image that the scan leaves right of and below
// every window, for features whose separately rounded sizes reach past it.
constexpr NLong kWindowMargin = 2;

// trunc(base x scale + 0.5): the size of a window at a scale.
double ScaledWindow(NUInt base, float scale) { return base * static_cast<double>(scale) + 0.5; }

// How many scales minScale x step^k up to maxScale have windows that fit the
// integral image, counting up to the first that does not.
NInt CountScales(const NleCascadeClassifier& classifier, float minScale, float step,
                 float maxScale) {
  NInt count = 0;
  for (float scale = minScale; scale - maxScale < kScaleEpsilon; scale *= step) {
    if (ScaledWindow(classifier.WindowWidth, scale) >= classifier.IntegralStride ||
        ScaledWindow(classifier.WindowHeight, scale) >= classifier.IntegralRows) {
      break;
    }
    ++count;
  }
  return count;
}

// Whether the scales from minScale up to maxScale, or to the last window that
// fits, number more than the scan can tell apart. A scan tells scales apart by
// their windows, and the windows that fit take at most IntegralStride widths
// and IntegralRows heights, each scale's window one pixel wider or taller than
// the last at the least: more scales than that repeat windows and only
// multiply the tables and the scanning. A step just above 1 would otherwise
// count tens of millions of scales. The count is reckoned from logarithms, not
// by stepping through the scales; rounding the repeated float product may make
// the real count up to twice the reckoned one for the smallest steps.
bool TooManyScales(const NleCascadeClassifier& classifier, float minScale, float step,
                   float maxScale) {
  const double fitting = std::min(
      static_cast<double>(classifier.IntegralStride) / classifier.WindowWidth,
      static_cast<double>(classifier.IntegralRows) / classifier.WindowHeight);
  const double top = std::min(static_cast<double>(maxScale) + kScaleEpsilon, fitting);
  const double scales = std::log(top / minScale) / std::log(static_cast<double>(step));
  return scales > static_cast<double>(classifier.IntegralStride) + classifier.IntegralRows;
}

// The window positions along one axis: a window may start up to a third of
// its size (capped by the border) before the image and end two short of that
// far past it.
struct ScanRange {
  NLong min;
  NLong end;
};

ScanRange RangeOf(NLong border, NLong window, NLong extent) {
  const NLong overhang = std::min(border, static_cast<NLong>(0.33 * window + 0.5));
  const NLong room = window > extent ? 0 : extent - window;
  const NLong last = std::min(room, room - border + overhang);
  return {border - overhang, last - kWindowMargin > 0 ? last - kWindowMargin : 0};
}

// Replaces the tables by count empty scales of FeatureCount features each.
NResult AllocateScaleTables(NleCascadeClassifier& classifier, NInt count) {
  nle::ReleaseScaleTables(classifier);
  if (count == 0) return N_OK;
  const NULong featureCount = classifier.FeatureCount;
  nfeatures::Scratch<NleScaleInfo> scales;
  nfeatures::Scratch<NleScaledFeature*> tables;
  nfeatures::Scratch<NleScaledFeature> features;
  nfeatures::Scratch<NleAreaReciprocals*> reciprocalTables;
  nfeatures::Scratch<NleAreaReciprocals> reciprocals;
  N_CHECK(nfeatures::AllocateScratch(count, scales));
  N_CHECK(nfeatures::AllocateScratch(count, tables));
  N_CHECK(nfeatures::AllocateScratch(count * featureCount, features));
  N_CHECK(nfeatures::AllocateScratch(count, reciprocalTables));
  N_CHECK(nfeatures::AllocateScratch(count * featureCount, reciprocals));
  for (NInt k = 0; k < count; ++k) {
    tables[k] = features.get() + k * featureCount;
    reciprocalTables[k] = reciprocals.get() + k * featureCount;
  }
  features.release();
  reciprocals.release();
  classifier.Scales = scales.release();
  classifier.ScaledFeatures = tables.release();
  classifier.ScaledReciprocals = reciprocalTables.release();
  classifier.ScaleCount = count;
  return N_OK;
}

// After a failed rebuild the stored geometry describes tables that do not
// exist: forgetting it makes the next SetIntegral rebuild, and Evaluate refuse
// until then.
void ForgetGeometry(NleCascadeClassifier& classifier) {
  nle::ReleaseScaleTables(classifier);
  classifier.BorderX = 0;
  classifier.BorderY = 0;
  classifier.IntegralStride = 0;
  classifier.IntegralRows = 0;
}

NResult FillScales(NleCascadeClassifier& classifier, float minScale, float step) {
  float scale = minScale;
  for (NInt k = 0; k < classifier.ScaleCount; ++k, scale *= step) {
    NleScaleInfo& info = classifier.Scales[k];
    info.Scale = scale;
    info.WindowWidth = static_cast<NUInt>(ScaledWindow(classifier.WindowWidth, scale));
    info.WindowHeight = static_cast<NUInt>(ScaledWindow(classifier.WindowHeight, scale));
    info.Step = static_cast<NInt>(scale + 0.5);
    const ScanRange columns =
        RangeOf(classifier.BorderX, info.WindowWidth, classifier.IntegralStride);
    const ScanRange rows = RangeOf(classifier.BorderY, info.WindowHeight, classifier.IntegralRows);
    // A scale without positions also drops the one before it, and a first
    // scale without positions leaves -1: the driver's loop from ScaleCount - 1
    // down to 0 then scans nothing.
    if (columns.end < columns.min || rows.end < rows.min) {
      classifier.ScaleCount = k - 1;
      return N_OK;
    }
    // Both ranges lie within the integral image, which has at most 2^31
    // entries, so they fit 32 bits.
    info.XMin = static_cast<NInt>(columns.min);
    info.XEnd = static_cast<NInt>(columns.end);
    info.YMin = static_cast<NInt>(rows.min);
    info.YEnd = static_cast<NInt>(rows.end);
    N_CHECK(NleCascadeClassifierScaleFeatures(&classifier, k));
  }
  return N_OK;
}

}  // namespace

namespace nle {

void ReleaseScaleTables(NleCascadeClassifier& classifier) {
  if (classifier.ScaledFeatures != nullptr) NFree(classifier.ScaledFeatures[0]);
  if (classifier.ScaledReciprocals != nullptr) NFree(classifier.ScaledReciprocals[0]);
  NFree(classifier.ScaledFeatures);
  NFree(classifier.ScaledReciprocals);
  NFree(classifier.Scales);
  classifier.ScaledFeatures = nullptr;
  classifier.ScaledReciprocals = nullptr;
  classifier.Scales = nullptr;
  classifier.ScaleCount = 0;
}

}  // namespace nle

NResult NleCascadeClassifierSetIntegral(NleCascadeClassifier* pClassifier,
                                        const NleIntegralEntry* integral, NUInt stride,
                                        NUInt rows, NUInt bx, NUInt by, float minScale,
                                        float step, float maxScale) {
  N_CHECK_NOT_NULL(pClassifier);
  // Corner offsets are 32-bit.
  if (NULong{stride} * rows > kNleMaxIntegralEntries) {
    return nbase::Fail(N_E_ARGUMENT, u"stride x rows is more than 2^31 entries");
  }
  NleCascadeClassifier& classifier = *pClassifier;
  classifier.Integral = integral;
  if (stride == classifier.IntegralStride && rows == classifier.IntegralRows &&
      bx == classifier.BorderX && by == classifier.BorderY) {
    return N_OK;
  }
  classifier.IntegralStride = stride;
  classifier.IntegralRows = rows;
  classifier.BorderX = bx;
  classifier.BorderY = by;
  const NResult result = NleCascadeClassifierBuildScales(pClassifier, minScale, step, maxScale);
  if (NFailed(result)) ForgetGeometry(classifier);
  return result;
}

NResult NleCascadeClassifierSetScaleRange(NleCascadeClassifier* pClassifier, float minScale,
                                          float step, float maxScale) {
  // The detection driver shrinks an image by this integer factor when its
  // smallest scale allows, and scans the smaller image at scales divided by it.
  const double factor = static_cast<double>(std::trunc(minScale + kScaleEpsilon)) - 2;
  if (factor > 1) {
    const auto divisor = static_cast<float>(factor);
    return NleCascadeClassifierBuildScales(pClassifier, minScale / divisor, step,
                                           maxScale / divisor);
  }
  return NleCascadeClassifierBuildScales(pClassifier, minScale, step, maxScale);
}

NResult NleCascadeClassifierBuildScales(NleCascadeClassifier* pClassifier, float minScale,
                                        float step, float maxScale) {
  N_CHECK_NOT_NULL(pClassifier);
  NleCascadeClassifier& classifier = *pClassifier;
  if (classifier.IntegralStride == 0) return nbase::Fail(N_E_FAILED);
  if (classifier.FeatureCounts == nullptr) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"pClassifier has no model");
  }
  if (minScale - maxScale < kScaleEpsilon) {
    // Scales that do not grow would be counted forever, and below 0.5 the
    // scan step rounds to 0.
    if (!(step > 1.0f)) return nbase::Fail(N_E_ARGUMENT, u"step is not greater than 1", u"step");
    if (!(minScale >= 0.5f)) {
      return nbase::Fail(N_E_ARGUMENT, u"minScale is less than 0.5", u"minScale");
    }
    if (TooManyScales(classifier, minScale, step, maxScale)) {
      return nbase::Fail(N_E_ARGUMENT, u"step is too close to 1", u"step");
    }
  }
  const NInt count = CountScales(classifier, minScale, step, maxScale);
  NResult result = AllocateScaleTables(classifier, count);
  if (NSucceeded(result)) result = FillScales(classifier, minScale, step);
  if (NFailed(result)) ForgetGeometry(classifier);
  return result;
}

NResult NleCascadeClassifierScaleFeatures(NleCascadeClassifier* pClassifier, NInt k) {
  N_CHECK_NOT_NULL(pClassifier);
  NleCascadeClassifier& classifier = *pClassifier;
  if (classifier.IntegralStride == 0) return nbase::Fail(N_E_FAILED);
  if (k < 0 || k >= classifier.ScaleCount) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"k is out of range", u"k");
  }
  const double scale = classifier.Scales[k].Scale;
  const NLong stride = classifier.IntegralStride;
  NleScaledFeature* scaled = classifier.ScaledFeatures[k];
  NleAreaReciprocals* reciprocals = classifier.ScaledReciprocals[k];
  for (NUInt i = 0; i < classifier.FeatureCount; ++i) {
    const nle::FeatureShape* shape = nle::FindFeatureShape(classifier.CalcFeatures[i].Type);
    if (shape == nullptr) return nbase::Fail(N_E_FAILED);
    const nle::PlacedFeature placed = nle::PlaceFeature(*shape, classifier.CalcFeatures[i], scale);
    // A scale whose windows have positions leaves every corner of a feature
    // (and so every area) below 2^31 entries: the values fit 32 bits. Those
    // of a scale without positions are never read.
    NleScaledFeature& feature = scaled[i];
    feature = NleScaledFeature{};
    feature.AreaA = static_cast<NInt>(placed.areaA);
    feature.AreaB = static_cast<NInt>(placed.areaB);
    reciprocals[i] = {1.0 / feature.AreaA, 1.0 / feature.AreaB};
    for (int r = 0; r < placed.rectangleCount; ++r) {
      const nle::PlacedRectangle& rectangle = placed.rectangles[r];
      const NLong top = rectangle.y * stride;
      const NLong bottom = (rectangle.y + rectangle.height) * stride;
      const NLong right = rectangle.x + rectangle.width;
      NInt* corners = feature.Corners + r * nle::kCornersPerRectangle;
      corners[0] = static_cast<NInt>(top + rectangle.x);
      corners[1] = static_cast<NInt>(top + right);
      corners[2] = static_cast<NInt>(bottom + rectangle.x);
      corners[3] = static_cast<NInt>(bottom + right);
    }
  }
  return N_OK;
}
