/*
 * Sets up the row-by-row conversion of an image of any pixel format, value range and palette into
 * 8-bit gray.
 */
#include "image/GrayscaleConversion.h"

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "nbase/NObjectHelpers.h"

namespace nraster {

NResult NImageCreateGrayscaleConversion(HNImage hImage, void* const* arDstRow,
                                        NPixelConversion** ppConversion) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = ImageOf(hImage);
  // The destination stride of 0 makes each converted row land on the same memory, so the caller
  // must use a row before running the next.
  N_CHECK(NPixelConversionCreate(NPF_GRAY8, nullptr, nullptr, nullptr, 0, arDstRow, 0,
                                 image.pixelFormat, image.minValue, image.maxValue, image.palette,
                                 image.paletteLength, image.planes, image.stride, image.width,
                                 NFalse, ppConversion));
  return N_OK;
}

}  // namespace nraster
