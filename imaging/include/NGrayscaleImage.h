// 8-bit grayscale images (NPF_GRAY8): the image type the face extractor takes.
// A handle of this type is also an NImage.
#pragma once

#include "NImage.h"

NRASTER_API HNType NGrayscaleImageTypeOf(void);
// The first byte of the image's minimum or maximum value.
NRASTER_API NResult NGrayscaleImageGetMinValue(HNImage hImage, NByte* pValue);
NRASTER_API NResult NGrayscaleImageGetMaxValue(HNImage hImage, NByte* pValue);
NRASTER_API NResult NGrayscaleImageGetPixel(HNImage hImage, NUInt x, NUInt y, NByte* pValue);
NRASTER_API NResult NGrayscaleImageSetPixel(HNImage hImage, NUInt x, NUInt y, NByte value);
