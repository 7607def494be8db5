// The Eyes block of the face extractor: the settings of eye location and the
// frontal-face classifier of the roll refinement. Eye location receives its
// address, so the field order and widths are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"

struct NleCascadeClassifier;

typedef struct NleEyesParams_ {
  NBool UseRadialSymmetry;
  NInt ObserveX;
  NInt ObserveY;
  NInt MinRadius;
  NInt MaxRadius;
  NInt RsvThreshold;
  float RsaThreshold;
  float RscThreshold;
  NBool UseFrontalFaceClassifier;
  // Owned; made at creation for a single scale of 3 over a strip of 2993 x 73
  // pixels, and bound to each image the roll refinement scores.
  NleCascadeClassifier* FrontalFaceClassifier;
} NleEyesParams;

#ifdef __cplusplus
static_assert(offsetof(NleEyesParams, RsaThreshold) == 24);
static_assert(offsetof(NleEyesParams, UseFrontalFaceClassifier) == 32);
static_assert(offsetof(NleEyesParams, FrontalFaceClassifier) == 40);
static_assert(sizeof(NleEyesParams) == 48);
#endif
