// The rows of an 8-bit image, read in place: the steps that turn a located
// sample into features take NImage handles and work on their bytes.
#pragma once

#include <cstddef>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"

namespace nfeatures {

struct GrayRaster {
  NUInt width;
  NUInt height;
  NUInt stride;
  NByte* pixels;

  NByte* Row(NUInt y) const { return pixels + std::size_t{y} * stride; }
  NULong PixelCount() const { return NULong{width} * height; }
};

// The raster of an image of 8 bits per pixel; false for any other pixel
// width, whose rows would be read as if they held one byte per pixel.
inline bool GrayRasterOf(HNImage hImage, GrayRaster* raster) {
  const NImage& image = nraster::ImageOf(hImage);
  if (nraster::FieldsOf(image).BitsPerPixel() != 8) return false;
  *raster = {image.width, image.height, image.stride, static_cast<NByte*>(image.planes[0])};
  return true;
}

// GrayRasterOf for an image argument: -10 "<name> is invalid" for an image
// of another pixel width.
inline NResult RequireGrayRaster(HNImage hImage, const NWChar* invalidMessage, const NWChar* name,
                                 GrayRaster* raster) {
  if (!GrayRasterOf(hImage, raster)) return nbase::Fail(N_E_ARGUMENT, invalidMessage, name);
  return N_OK;
}

}  // namespace nfeatures
