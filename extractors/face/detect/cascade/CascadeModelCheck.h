// The checks a cascade model passes before a classifier takes it: everything
// that scaling and evaluation rely on to stay inside their tables and the
// integral image. The search for a fault is constexpr, so that model data
// compiled into the library is checked at build time as well.
#pragma once

#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/FeatureShapes.h"

namespace nle {

// What is wrong with a model: the message and the name of the parameter that
// carries the fault; no message when nothing is.
struct CascadeModelFault {
  const NWChar* message = nullptr;
  const NWChar* paramName = nullptr;
};

namespace detail {

// At scale 1 every size is exact. A feature inside the base window reaches at
// most two pixels past the window at any scale of at least 0.5 (five rounded
// terms at most per edge), which is the margin the scan leaves right of and
// below every window.
constexpr bool FitsBaseWindow(const PlacedFeature& feature, NUInt windowWidth, NUInt windowHeight) {
  for (int r = 0; r < feature.rectangleCount; ++r) {
    const PlacedRectangle& rectangle = feature.rectangles[r];
    if (rectangle.x + rectangle.width > windowWidth ||
        rectangle.y + rectangle.height > windowHeight) {
      return false;
    }
  }
  return true;
}

constexpr CascadeModelFault FindFeatureFault(const NleCascadeClassifier& model, NUInt index) {
  const NleCalcFeature& calc = model.CalcFeatures[index];
  const NleHiddenFeature& hidden = model.HiddenFeatures[index];
  const int shapeIndex = FeatureShapeIndex(calc.Type);
  if (shapeIndex < 0) return {u"pCalcFeatures holds an unknown feature type", u"pCalcFeatures"};
  const FeatureShape& shape = kFeatureShapes[shapeIndex];
  if (hidden.Type != calc.Type || hidden.CornerCount != shape.CornerCount()) {
    return {u"pHiddenFeatures does not match pCalcFeatures", u"pHiddenFeatures"};
  }
  const PlacedFeature placed = PlaceFeature(shape, calc, 1.0);
  if (!FitsBaseWindow(placed, model.WindowWidth, model.WindowHeight)) {
    return {u"pCalcFeatures holds a feature outside the window", u"pCalcFeatures"};
  }
  if (placed.areaA <= 0 || placed.areaB <= 0) {
    return {u"pCalcFeatures holds a feature of no area", u"pCalcFeatures"};
  }
  return {};
}

}  // namespace detail

// The first fault of a classifier's model: an empty window, stages that do
// not hold exactly FeatureCount weak classifiers, or a weak classifier with
// an unknown type, a decision record of another type or corner count, a
// rectangle outside the base window or a region of no area.
constexpr CascadeModelFault FindCascadeModelFault(const NleCascadeClassifier& model) {
  if (model.WindowWidth == 0) return {u"windowWidth is zero", u"windowWidth"};
  if (model.WindowHeight == 0) return {u"windowHeight is zero", u"windowHeight"};
  NULong stagedFeatures = 0;
  for (NUInt s = 0; s < model.StageCount; ++s) stagedFeatures += model.FeatureCounts[s];
  if (stagedFeatures != model.FeatureCount) {
    return {u"pFeatureCounts do not add up to featureCount", u"pFeatureCounts"};
  }
  for (NUInt i = 0; i < model.FeatureCount; ++i) {
    const CascadeModelFault fault = detail::FindFeatureFault(model, i);
    if (fault.message != nullptr) return fault;
  }
  return {};
}

// -10 with the message of the model's first fault, if it has one.
NResult CheckCascadeModel(const NleCascadeClassifier& model);

}  // namespace nle
