/*
 * Tests an image's type, then its value range, then its size, and returns the first failure.
 */
#include "ImageArgument.h"

#include <cstdint>

#include "ImageLayout.h"
#include "NGrayscaleImage.h"
#include "NObjectHelpers.h"

namespace nle {

NResult CheckFaceImage(HNImage hImage) {
  N_CHECK_HANDLE(hImage, NGrayscaleImageTypeOf());
  const NImage& image = nraster::ImageOf(hImage);
  // Reading the limits as single bytes relies on the type check above having passed.
  if (*static_cast<const NByte*>(image.minValue) != 0 || *static_cast<const NByte*>(image.maxValue) != 255) {
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage has non-default min or max value");
  }
  // A side of exactly 65535 passes.
  if (image.width > UINT16_MAX || image.height > UINT16_MAX) {
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage width or height is greater than N_USHORT_MAX");
  }
  return N_OK;
}

}  // namespace nle
