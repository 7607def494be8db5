// The test every extractor makes of the image it is given.
#pragma once

#include "NGrayscaleImage.h"
#include "nbase/NObjectHelpers.h"
#include "common/ExtractorTexts.h"

namespace nfeatures {

// -11 "hImage is NULL"; -10 "hImage type is not the one that is expected"
// for a handle that is no image; -10 naming the pixel format the extractors
// take for an image of another (a colour photo, say).
inline NResult CheckGrayImage(HNImage hImage) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  if (!NTypeIsInstanceOfTypeInternal(NGrayscaleImageTypeOf(), hImage)) {
    return nbase::Fail(N_E_ARGUMENT, texts::kImageNotGray8, u"hImage");
  }
  return N_OK;
}

}  // namespace nfeatures
