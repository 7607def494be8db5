/*
 * Checks run from the handles to the image's contents, and the first failure is returned. Later
 * steps rely on earlier ones: the value range is asked only of an image known to be 8-bit
 * grayscale.
 */
#include "face/api/ImageArguments.h"

#include <cstdint>

#include "rasterlib/ImageLayout.h"
#include "NGrayscaleImage.h"
#include "nbase/NObjectHelpers.h"
#include "common/GrayImageArgument.h"

namespace nle {

NResult CheckExtractorAndImage(HNLExtractor hExtractor, HNImage hImage) {
  N_CHECK_HANDLE(hExtractor, NLExtractorTypeOf());
  N_CHECK(nfeatures::CheckGrayImage(hImage));
  NByte minimum = 0;
  NByte maximum = 0;
  N_CHECK(NGrayscaleImageGetMinValue(hImage, &minimum));
  N_CHECK(NGrayscaleImageGetMaxValue(hImage, &maximum));
  if (minimum != 0 || maximum != 255) {
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage has non-default min or max value");
  }
  const NImage& image = nraster::ImageOf(hImage);
  // A side of 65535 passes and one of 65536 is refused.
  if (image.width > UINT16_MAX || image.height > UINT16_MAX) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified hImage width or height is greater than N_USHORT_MAX");
  }
  return N_OK;
}

}  // namespace nle
