// Argument checks the image stages share: an image with pixels, and images
// of one size.
#pragma once

#include "nbase/NCheck.h"
#include "finger/rows/RowImage.h"
#include "finger/rows/StageTexts.h"

namespace nfe {

inline NResult CheckImage(const RowImage& image) {
  N_CHECK_NOT_NULL(image.rows);
  if (image.width == 0 || image.height == 0) return nbase::Fail(N_E_ARGUMENT, kEmptyImage);
  return N_OK;
}

inline NResult CheckSameSize(const RowImage& first, const RowImage& second) {
  N_CHECK(CheckImage(first));
  N_CHECK(CheckImage(second));
  if (first.width != second.width || first.height != second.height)
    return nbase::Fail(N_E_ARGUMENT, kImageSizesDiffer);
  return N_OK;
}

// A window half-width: no image is wider than 65535, and a full window
// area must stay far inside 64 bits.
inline NResult CheckWindow(NInt radius) {
  if (radius < 0 || radius > 65535)
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kWindowOutOfRange);
  return N_OK;
}

}  // namespace nfe
