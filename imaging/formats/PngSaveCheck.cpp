// Whether an image can be written as PNG.
#include <cstdint>

#include "NCheck.h"
#include "PixelFormatFields.h"
#include "PngCodec.h"

namespace nraster {

// An image that cannot be written gives N_E_NOT_SUPPORTED and leaves *pCanSave untouched; NTrue is
// the only value stored.
NResult PngCheckCanSave(HNImage hImage, const PngSaveOptions& /*options*/, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  NPixelFormat pixelFormat = 0;
  NUInt width = 0;
  NUInt height = 0;
  N_CHECK(NImageGetPixelFormat(hImage, &pixelFormat));
  N_CHECK(NImageGetWidth(hImage, &width));
  N_CHECK(NImageGetHeight(hImage, &height));
  // PNG keeps each side in 31 bits, so a width of 2147483647 passes and 2147483648 does not.
  const bool sizeFits = width <= INT32_MAX && height <= INT32_MAX;
  if (!sizeFits || PixelFormatFields::Of(pixelFormat).colorSpace == kColorSpaceUnspecified) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  *pCanSave = NTrue;
  return N_OK;
}

const ImageWriter<PngSaveOptions> kPngWriter = {PngCheckCanSave, PngWriteImage};

}  // namespace nraster
