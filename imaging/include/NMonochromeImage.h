// 1-bit images (NPF_GRAY1); the leftmost pixel of a byte is its most
// significant bit. A handle of this type is also an NImage.
#pragma once

#include "NImage.h"

NRASTER_API HNType NMonochromeImageTypeOf(void);
// 1 when the image's minimum or maximum value is non-zero.
NRASTER_API NResult NMonochromeImageGetMinValue(HNImage hImage, NBool* pValue);
NRASTER_API NResult NMonochromeImageGetMaxValue(HNImage hImage, NBool* pValue);
NRASTER_API NResult NMonochromeImageGetPixel(HNImage hImage, NUInt x, NUInt y, NBool* pValue);
// Stores 1 for any non-zero value.
NRASTER_API NResult NMonochromeImageSetPixel(HNImage hImage, NUInt x, NUInt y, NBool value);
