// The image that the eye steps sample, scaled as NleScaleImage scales it.
// An enlargement, and a factor of 1, read the caller's image in place; only
// a reduction, which is smaller than the image, is built.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "common/ObjectOwner.h"
#include "face/locate/MagnifiedRaster.h"

namespace nle {

struct ScaledSource {
  MagnifiedRaster raster;
  // The multiplier of coordinates of the caller's image.
  double scale;
  // The reduced image that raster reads, when there is one.
  nfeatures::ObjectOwner reduced;
};

// hImage (8 bits per pixel, else -10 "pImage is invalid", named after the
// image argument of the eye steps that call this) scaled so that a length
// of size pixels comes near target; the failures of NleScaleImage.
NResult ScaleForSampling(HNImage hImage, double size, double target, ScaledSource* source);

}  // namespace nle
