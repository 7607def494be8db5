// The scale tables a classifier owns, shared by its construction and its
// scale building.
#pragma once

#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// Frees the scale infos and the scaled-feature tables; ScaleCount becomes 0.
void ReleaseScaleTables(NleCascadeClassifier& classifier);

}  // namespace nle
