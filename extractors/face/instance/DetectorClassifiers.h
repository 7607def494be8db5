// Cascade classifiers made from the rows of the compiled model table.
#pragma once

#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// A classifier for a nominal image of width x height pixels holding row
// modelIndex of the compiled model table. On failure *ppClassifier is NULL.
NResult CreateModelClassifier(NUInt width, NUInt height, NInt modelIndex,
                              NleCascadeClassifier** ppClassifier);

}  // namespace nle
