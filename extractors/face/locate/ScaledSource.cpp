/*
 * Validates the image and derives the scale factor, then either borrows the caller's pixels, which
 * must outlive the result, or builds a reduction that the result owns.
 */
#include "face/locate/ScaledSource.h"

#include "nbase/NCheck.h"
#include "face/locate/ImageScaling.h"

NResult nle::ScaleForSampling(HNImage hImage, double size, double target, ScaledSource* source) {
  nfeatures::GrayRaster image{};
  N_CHECK(nfeatures::RequireGrayRaster(hImage, u"pImage is invalid", u"pImage", &image));
  ScaleFactor factor{};
  N_CHECK(ScaleFactorOf(size, target, image.width, image.height, &factor));
  if (factor.enlarges || factor.n == 1) {
    source->raster = {image, factor.n};
    source->scale = factor.Scale();
    return N_OK;
  }
  HNImage hReduced = nullptr;
  N_CHECK(NleScaleImage(hImage, &hReduced, &source->scale, size, target));
  // The raster set next points into this image, so source has to keep it alive.
  source->reduced.reset(hReduced);
  nfeatures::GrayRasterOf(hReduced, &source->raster.raster);
  // The reduction already has its final size, so nothing is magnified on reading.
  source->raster.factor = 1;
  return N_OK;
}
