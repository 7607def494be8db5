// The Face block of the face extractor: the settings of face detection and
// the cascade classifiers they imply. The detection driver receives its
// address, so the field order and widths are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"

struct NleCascadeClassifier;

typedef struct NleFaceParams_ {
  // Inter-ocular distances in pixels; MinIod <= MaxIod.
  NInt MinIod;
  NInt MaxIod;
  // The stored form 25 + v / 2 of the public 0..100 (0 for 0), which the
  // detector compares with its window scores.
  double ConfidenceThreshold;
  NBool FavorLargestFace;
  // Degrees.
  NShort MaxRollAngleDeviation;
  NBool Deinterlace;
  NBool StretchContrast;
  // Owned classifiers in the order of the compiled model table: the first
  // ClassifierCount rows, enough to cover MaxRollAngleDeviation. 0 and NULL
  // when a rebuild failed.
  NInt ClassifierCount;
  NleCascadeClassifier** Classifiers;
  // The scan scales, whole powers of ImageRatioStep that bracket the IODs.
  float MinScale;
  float ImageRatioStep;
  float MaxScale;
} NleFaceParams;

#ifdef __cplusplus
static_assert(offsetof(NleFaceParams, ConfidenceThreshold) == 8);
static_assert(offsetof(NleFaceParams, MaxRollAngleDeviation) == 20);
static_assert(offsetof(NleFaceParams, ClassifierCount) == 32);
static_assert(offsetof(NleFaceParams, Classifiers) == 40);
static_assert(offsetof(NleFaceParams, MaxScale) == 56);
static_assert(sizeof(NleFaceParams) == 64);
#endif
