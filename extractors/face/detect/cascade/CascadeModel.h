// The records of one cascade model: the geometry of each weak classifier and
// its decision. Models are read-only data that classifiers point into.
#pragma once

#include "NDefs.h"

// The geometry of a weak classifier in the model's base window.
struct NleCalcFeature {
  // Equal in all models derived from one base; evaluation does not read it.
  NUInt Id;
  // One of the feature type codes of FeatureShapes.h.
  NByte Type;
  // The feature's origin in the base window.
  NByte X;
  NByte Y;
  // s1 .. s6: sizes and gaps in base-window pixels, meaning by type.
  NByte Sizes[6];
  NByte Reserved[3];
};

// The decision of a weak classifier: its value lies in the interval when
// (NUInt)(value - Low) <= Width, that is Low <= value <= Low + Width.
struct NleHiddenFeature {
  NUShort Type;
  // 8, 12 or 16: four integral-image corners per rectangle.
  NUShort CornerCount;
  NInt Low;
  NUInt Width;
  // Added to the stage sum when the value lies in the interval, else
  // OutsideValue.
  NUInt InsideValue;
  NUInt OutsideValue;
};

static_assert(sizeof(NleCalcFeature) == 16);
static_assert(sizeof(NleHiddenFeature) == 20);
