// The peer a user would reach for: OpenCV's HoughCircles after a median
// blur, once for the pupil and once for the limbus, in the radius ranges of
// the library's default parameters.
#pragma once

#include "iris-road/EyeSet.h"
#include "iris/circles/CircleSearch.h"

// Circles in the library's form, (-1, -1, -1) when a call finds none.
struct PeerEye {
  nee::NeeCircle pupil;
  nee::NeeCircle limbus;
};

// Both circles from two independent calls, each keeping its strongest
// circle: the plain detector the segmentation report compares with.
PeerEye FindPeerCircles(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                        int limbusTo);

// The pupil as above, then the strongest limbus circle whose centre lies
// near the pupil's, wider than the pupil: what a user who codes irises
// adds once the independent limbus call lands on eyelids and eyebrows.
PeerEye FindPeerIris(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                     int limbusTo);
