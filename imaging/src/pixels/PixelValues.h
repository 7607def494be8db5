// Pixel values: one sample per channel of a format, laid out like one pixel of
// its non-indexed part (for an indexed format, like one palette entry). The
// minimum and maximum of images and conversion sides are pixel values.
#pragma once

#include "NPixelFormat.h"

// A new block from NAlloc (freed with NFree) holding a copy of *pMinValue, or
// the format's default minimum when pMinValue is NULL.
NResult NPixelFormatCreateMinValue(void** ppValue, const void* pMinValue, NPixelFormat pixelFormat);
NResult NPixelFormatCreateMaxValue(void** ppValue, const void* pMaxValue, NPixelFormat pixelFormat);

// *pResult = 1 when the value is NULL or byte-equal to the default.
NResult NPixelFormatIsDefaultMinValue(NPixelFormat pixelFormat, const void* pMinValue,
                                      NBool* pResult);
NResult NPixelFormatIsDefaultMaxValue(NPixelFormat pixelFormat, const void* pMaxValue,
                                      NBool* pResult);

// *pResult = 1 when the two pixel values of the format are byte-equal.
NResult NPixelValuesEqual(NPixelFormat pixelFormat, const void* pValue1, const void* pValue2,
                          NBool* pResult);
