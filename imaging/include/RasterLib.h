// The image library's own exports: its information record and views that
// show an image's pixels in another format.
#pragma once

#include "NImage.h"
#include "NModuleVersionInfo.h"

NRASTER_API NResult RasterLibGetInfoA(NModuleVersionInfoA* pInfo);
NRASTER_API NResult RasterLibGetInfoW(NModuleVersionInfoW* pInfo);

// The image re-expressed in pixelFormat with the value range pMinValue to
// pMaxValue stretched onto the format's defaults. With either flag set the
// result may be a view that shares the image's pixels (indexed formats over
// gray or indexed images of the same index width); bMustShare refuses to
// convert instead. A view must be freed before the image.
NRASTER_API NResult RasterLibRecolorImage(HNImage hImage, NPixelFormat pixelFormat,
                                          const void* pMinValue, const void* pMaxValue,
                                          NBool bMustShare, NBool bMayShare, HNImage* pHImage);
// A view of a grayscale image of at most 8 bits through a colour ramp from
// pMinColor (three bytes R, G, B; NULL for black) to pMaxColor (NULL for
// white). It shares the image's pixels, so the image must outlive it.
NRASTER_API NResult RasterLibGetGrayscaleColorWrapperEx(HNImage hImage, const NByte* pMinColor,
                                                        const NByte* pMaxColor, HNImage* pHImage);
