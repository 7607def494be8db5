// 24-bit RGB images (NPF_RGB24), three bytes per pixel in the order red,
// green, blue. A handle of this type is also an NImage.
#pragma once

#include "NImage.h"

NRASTER_API HNType NRgbImageTypeOf(void);
// Values and pixels are three bytes R, G, B.
NRASTER_API NResult NRgbImageGetMinValue(HNImage hImage, NByte* pValue);
NRASTER_API NResult NRgbImageGetMaxValue(HNImage hImage, NByte* pValue);
NRASTER_API NResult NRgbImageGetPixel(HNImage hImage, NUInt x, NUInt y, NByte* pValue);
NRASTER_API NResult NRgbImageSetPixel(HNImage hImage, NUInt x, NUInt y, const NByte* pValue);
