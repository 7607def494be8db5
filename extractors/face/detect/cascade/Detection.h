// One detected window or face box, as the cascade classifiers report windows
// and the detection driver reports faces.
#pragma once

#include "NDefs.h"

struct NleDetection {
  // Top-left corner: integral-image coordinates of a window as the classifier
  // reports it, input-image pixels once the driver has mapped it.
  NInt X;
  NInt Y;
  NInt Width;
  NInt Height;
  NShort Yaw;
  NShort Pitch;
  // Degrees, -180..180: the classifier's angle, or a merged one.
  NShort Roll;
  // The raw window score from a classifier: the sum of the stage sums of all
  // stages that passed.
  NUInt Score;
};

static_assert(sizeof(NleDetection) == 28);
