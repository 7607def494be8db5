// The peer a user would reach for: OpenCV's HoughCircles after a median
// blur, once for the pupil and once for the limbus, in the radius ranges of
// the library's default parameters.
#pragma once

#include "EyeSet.h"

struct PeerCircle {
  int x = -1;
  int y = -1;
  int r = -1;
  bool Found() const { return r >= 0; }
};

struct PeerEye {
  PeerCircle pupil;
  PeerCircle limbus;
};

PeerEye FindPeerCircles(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                        int limbusTo);
