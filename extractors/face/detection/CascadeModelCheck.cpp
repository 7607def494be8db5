#include "CascadeModelCheck.h"

#include "FeatureShapes.h"
#include "NCheck.h"

namespace nle {

namespace {

NResult RefuseModel(const NWChar* message, const NWChar* paramName) {
  return nbase::Fail(N_E_ARGUMENT, message, paramName);
}

// At scale 1 every size is exact. A feature inside the base window reaches at
// most two pixels past the window at any scale of at least 0.5 (five rounded
// terms at most per edge), which is the margin the scan leaves right of and
// below every window.
bool FitsBaseWindow(const PlacedFeature& feature, NUInt windowWidth, NUInt windowHeight) {
  for (int r = 0; r < feature.rectangleCount; ++r) {
    const PlacedRectangle& rectangle = feature.rectangles[r];
    if (rectangle.x + rectangle.width > windowWidth ||
        rectangle.y + rectangle.height > windowHeight) {
      return false;
    }
  }
  return true;
}

NResult CheckFeature(const NleCascadeClassifier& model, NUInt index) {
  const NleCalcFeature& calc = model.CalcFeatures[index];
  const NleHiddenFeature& hidden = model.HiddenFeatures[index];
  const FeatureShape* shape = FindFeatureShape(calc.Type);
  if (shape == nullptr) {
    return RefuseModel(u"pCalcFeatures holds an unknown feature type", u"pCalcFeatures");
  }
  if (hidden.Type != calc.Type || hidden.CornerCount != shape->CornerCount()) {
    return RefuseModel(u"pHiddenFeatures does not match pCalcFeatures", u"pHiddenFeatures");
  }
  const PlacedFeature placed = PlaceFeature(*shape, calc, 1.0);
  if (!FitsBaseWindow(placed, model.WindowWidth, model.WindowHeight)) {
    return RefuseModel(u"pCalcFeatures holds a feature outside the window", u"pCalcFeatures");
  }
  if (placed.areaA <= 0 || placed.areaB <= 0) {
    return RefuseModel(u"pCalcFeatures holds a feature of no area", u"pCalcFeatures");
  }
  return N_OK;
}

}  // namespace

NResult CheckCascadeModel(const NleCascadeClassifier& model) {
  if (model.WindowWidth == 0) return RefuseModel(u"windowWidth is zero", u"windowWidth");
  if (model.WindowHeight == 0) return RefuseModel(u"windowHeight is zero", u"windowHeight");
  NULong stagedFeatures = 0;
  for (NUInt s = 0; s < model.StageCount; ++s) stagedFeatures += model.FeatureCounts[s];
  if (stagedFeatures != model.FeatureCount) {
    return RefuseModel(u"pFeatureCounts do not add up to featureCount", u"pFeatureCounts");
  }
  for (NUInt i = 0; i < model.FeatureCount; ++i) N_CHECK(CheckFeature(model, i));
  return N_OK;
}

}  // namespace nle
