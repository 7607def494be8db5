// The Eyes block of the face extractor: the settings of roll refinement and
// eye location. The extractor holds it by value and hands its address to
// those steps, so the field order and widths are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"

struct NleCascadeClassifier;

typedef struct NleEyesParams_ {
  NBool UseRadialSymmetry;
  // The patch sampled around each eye, in pixels.
  NInt ObserveX;
  NInt ObserveY;
  // The radii, in patch pixels, at which edges vote for a dark disc.
  NInt MinRadius;
  NInt MaxRadius;
  // Each eye's smoothed vote maximum must exceed it.
  NInt RsvThreshold;
  // Radians: the largest turn of the eye line that a refinement may make.
  float RsaThreshold;
  // The largest sideways shift of the eyes' midpoint, relative to their
  // distance.
  float RscThreshold;
  NBool UseFrontalFaceClassifier;
  // The upright cascade set up for one scale over the strip of candidate
  // rotations; the extractor owns it.
  struct NleCascadeClassifier* FrontalFaceClassifier;
} NleEyesParams;

#ifdef __cplusplus
static_assert(offsetof(NleEyesParams, RsaThreshold) == 24);
static_assert(offsetof(NleEyesParams, UseFrontalFaceClassifier) == 32);
static_assert(offsetof(NleEyesParams, FrontalFaceClassifier) == 40);
static_assert(sizeof(NleEyesParams) == 48);
#endif
