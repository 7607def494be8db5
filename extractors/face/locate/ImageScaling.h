// The integer rescaling with which eye location brings a length of the face
// near a working size: pixel replication to enlarge, block means to reduce,
// never interpolation.
#pragma once

#include "NDefs.h"
#include "NImage.h"

// *ppScaled := a new image of pImage (8 bits per pixel) scaled by the integer
// factor n that brings a length of size pixels nearest to target without
// passing it: enlarged n times when size < target (n = floor(target / size)),
// otherwise reduced to floor(width / n) x floor(height / n) block means
// (n = floor(size / target)), a clone when n is 1. *pScale := n or 1 / n, the
// factor that takes coordinates of pImage to the scaled image. size and
// target must be positive (-12 otherwise). The caller frees *ppScaled.
NResult NleScaleImage(HNImage pImage, HNImage* ppScaled, double* pScale, double size,
                      double target);

namespace nle {

// The factor of NleScaleImage: n times larger when enlarges is set, else n
// times smaller; n is 1 when the image stays as it is.
struct ScaleFactor {
  NUInt n;
  bool enlarges;

  // The multiplier of coordinates.
  double Scale() const { return enlarges ? n : 1.0 / n; }
};

// The factor for an image of width x height: -12 "size is out of range" (or
// "target ...") for a length that is not positive, and for an enlargement
// whose sides would pass 32 bits.
NResult ScaleFactorOf(double size, double target, NUInt width, NUInt height, ScaleFactor* factor);

}  // namespace nle
