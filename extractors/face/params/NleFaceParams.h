// The Face block of the face extractor: the settings of face detection and
// the cascade classifiers they imply. The extractor holds it by value and
// hands its address to the detection driver, so the field order and widths
// are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"

struct NleCascadeClassifier;

typedef struct NleFaceParams_ {
  NInt MinIod;
  NInt MaxIod;
  // The stored form: 25 + v / 2 for a public value v, 0 for v = 0.
  double ConfidenceThreshold;
  NBool FavorLargestFace;
  NShort MaxRollAngleDeviation;
  NBool Deinterlace;
  NBool StretchContrast;
  NInt ClassifierCount;
  // ClassifierCount classifiers, upright first, then pairs of opposite
  // angles.
  NleCascadeClassifier** Classifiers;
  // The scan scales: MinScale x ImageRatioStep^k up to MaxScale.
  float MinScale;
  float ImageRatioStep;
  float MaxScale;
} NleFaceParams;

#ifdef __cplusplus
static_assert(offsetof(NleFaceParams, ConfidenceThreshold) == 8);
static_assert(offsetof(NleFaceParams, Classifiers) == 40);
static_assert(sizeof(NleFaceParams) == 64);
#endif
