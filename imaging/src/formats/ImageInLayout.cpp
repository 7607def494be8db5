/*
 * Gives a writer an image in the layout it asks for, converting only when the caller's image does
 * not fit. A converted image belongs to the ScopedObject passed in, so the resulting pointer is
 * valid only while that holder keeps it.
 */
#include "formats/ImageInLayout.h"

#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "pixels/PixelValues.h"

namespace nraster {

namespace {

NResult HasDefaultRange(const NImage& image, bool* pIsDefault) {
  NBool minIsDefault = NFalse;
  NBool maxIsDefault = NFalse;
  N_CHECK(NPixelFormatIsDefaultMinValue(image.pixelFormat, image.minValue, &minIsDefault));
  N_CHECK(NPixelFormatIsDefaultMaxValue(image.pixelFormat, image.maxValue, &maxIsDefault));
  *pIsDefault = minIsDefault && maxIsDefault;
  return N_OK;
}

}  // namespace

NResult ImageInLayout(HNImage hImage, NPixelFormat pixelFormat, NUInt stride, ScopedObject& copy,
                      const NImage** ppImage) {
  const NImage& image = ImageOf(hImage);
  bool hasDefaultRange = false;
  N_CHECK(HasDefaultRange(image, &hasDefaultRange));
  const bool strideFits = stride == 0 || image.stride == stride;
  // All three must hold; a value range other than the default forces a copy even when format and
  // stride match.
  if (image.pixelFormat == pixelFormat && strideFits && hasDefaultRange) {
    *ppImage = &image;
    return N_OK;
  }
  N_CHECK(NImageCreateFromImage(pixelFormat, stride, hImage, copy.Out()));
  *ppImage = &ImageOf(copy.get());
  return N_OK;
}

}  // namespace nraster
