// The checks a cascade model passes before a classifier takes it: everything
// that scaling and evaluation rely on to stay inside their tables and the
// integral image.
#pragma once

#include "CascadeClassifier.h"

namespace nle {

// -10 with a message naming the fault when the classifier's window is empty,
// its stages do not hold exactly FeatureCount weak classifiers, or a weak
// classifier has an unknown type, a decision record of another type or corner
// count, a rectangle outside the base window or a region of no area.
NResult CheckCascadeModel(const NleCascadeClassifier& model);

}  // namespace nle
