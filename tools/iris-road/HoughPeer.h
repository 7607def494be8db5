// The peer a user would reach for: OpenCV's HoughCircles after a median
// blur, once for the pupil and once for the limbus, in the radius ranges of
// the library's default parameters.
#pragma once

#include "EyeSet.h"
#include "iris/circles/CircleSearch.h"

// Circles in the library's form, (-1, -1, -1) when a call finds none.
struct PeerEye {
  NeeCircle pupil;
  NeeCircle limbus;
};

PeerEye FindPeerCircles(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                        int limbusTo);
