// The checks a cascade model passes before a classifier takes it: everything
// that scaling and evaluation rely on to stay inside their tables and the
// integral image.
#pragma once

#include "CascadeModel.h"

namespace nle {

struct CascadeModelArrays {
  NUInt windowWidth;
  NUInt windowHeight;
  NUInt featureCount;
  NUInt stageCount;
  const NUInt* featureCounts;
  const NleCalcFeature* calcFeatures;
  const NleHiddenFeature* hiddenFeatures;
};

// -10 with a message naming the fault when the stages do not hold exactly
// featureCount weak classifiers, or a weak classifier has an unknown type,
// a decision record of another type or corner count, a rectangle outside
// the base window or a region of no area.
NResult CheckCascadeModel(const CascadeModelArrays& model);

}  // namespace nle
