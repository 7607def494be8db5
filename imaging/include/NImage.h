// Images: pixel planes described by a pixel-format word, a size, a stride,
// two resolutions, the pixel values that stand for black and white and, for
// indexed formats, a palette.
//
// Every export clears the calling thread's error record first and returns an
// NResult. An image handed out by a create function belongs to the caller,
// who frees it with NObjectFree. A wrapper (an image that does not own its
// pixels) borrows the caller's or another image's memory, which must outlive
// it.
#pragma once

#include "NErrors.h"
#include "NObject.h"
#include "NPixelFormat.h"

// An image handle is the image object's address; NObjectFree takes it as it is.
typedef HNObject HNImage;

// Planes an image can have: one per channel of a planar format.
#define N_IMAGE_MAX_PLANE_COUNT 16

NRASTER_API HNType NImageTypeOf(void);

// Owning images; the pixels are allocated and not cleared. A stride of 0
// pads rows to a multiple of 4 bytes. NULL values stand for the format's
// default minimum and maximum; an indexed image created without a palette
// gets the colour table of its index width, and one created with a length
// but without entries gets that many zero entries.
NRASTER_API NResult NImageCreate(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                                 float horzResolution, float vertResolution, HNImage* pHImage);
NRASTER_API NResult NImageCreateEx(NPixelFormat pixelFormat, const void* pMinValue,
                                   const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                                   NUInt width, NUInt height, NUInt stride, float horzResolution,
                                   float vertResolution, HNImage* pHImage);

// Images over the caller's planes. With ownsPixels set the image takes the
// planes (allocated with NAlloc) and frees them with NFree.
NRASTER_API NResult NImageCreateWrapper(NPixelFormat pixelFormat, NUInt width, NUInt height,
                                        NUInt stride, float horzResolution, float vertResolution,
                                        void* pPixels, NBool ownsPixels, HNImage* pHImage);
NRASTER_API NResult NImageCreateWrapperEx(NPixelFormat pixelFormat, const void* pMinValue,
                                          const void* pMaxValue, const void* pPalette,
                                          NUInt paletteLength, NUInt width, NUInt height,
                                          NUInt stride, float horzResolution, float vertResolution,
                                          void* const* arPlanes, NBool ownsPixels,
                                          HNImage* pHImage);

// Non-owning images over a rectangle of caller memory or of another image,
// whose left edge must start on a byte.
NRASTER_API NResult NImageCreateWrapperForPart(NPixelFormat pixelFormat, NUInt width, NUInt height,
                                               NUInt stride, float horzResolution,
                                               float vertResolution, void* pPixels, NUInt left,
                                               NUInt top, HNImage* pHImage);
NRASTER_API NResult NImageCreateWrapperForPartEx(NPixelFormat pixelFormat, const void* pMinValue,
                                                 const void* pMaxValue, const void* pPalette,
                                                 NUInt paletteLength, NUInt width, NUInt height,
                                                 NUInt stride, float horzResolution,
                                                 float vertResolution, void* const* arPlanes,
                                                 NUInt left, NUInt top, HNImage* pHImage);
NRASTER_API NResult NImageCreateWrapperForImagePart(HNImage hSrcImage, NUInt left, NUInt top,
                                                    NUInt width, NUInt height, HNImage* pHImage);
NRASTER_API NResult NImageCreateWrapperForImagePartEx(HNImage hSrcImage, NUInt left, NUInt top,
                                                      NUInt width, NUInt height,
                                                      float horzResolution, float vertResolution,
                                                      HNImage* pHImage);

NRASTER_API NResult NImageGetPixelFormat(HNImage hImage, NPixelFormat* pValue);
NRASTER_API NResult NImageGetWidth(HNImage hImage, NUInt* pValue);
NRASTER_API NResult NImageGetHeight(HNImage hImage, NUInt* pValue);
NRASTER_API NResult NImageGetStride(HNImage hImage, NUInt* pValue);
NRASTER_API NResult NImageGetHorzResolution(HNImage hImage, float* pValue);
NRASTER_API NResult NImageGetVertResolution(HNImage hImage, float* pValue);
// Bytes of one plane, and of all planes.
NRASTER_API NResult NImageGetPlaneSize(HNImage hImage, NSizeType* pValue);
NRASTER_API NResult NImageGetSize(HNImage hImage, NSizeType* pValue);
// Copies the plane pointers, one per plane, into arPlanes.
NRASTER_API NResult NImageGetPlanes(HNImage hImage, void** arPlanes);
// The first plane; -7 for a planar image of several channels.
NRASTER_API NResult NImageGetPixels(HNImage hImage, void** pValue);
// Copy one pixel value (the size of one pixel, or of one palette entry for an
// indexed image) into the caller's buffer.
NRASTER_API NResult NImageGetMinValue(HNImage hImage, void* pValue);
NRASTER_API NResult NImageGetMaxValue(HNImage hImage, void* pValue);

// Palettes; each gives -7 for an image that is not indexed.
NRASTER_API NResult NImageGetPaletteLength(HNImage hImage, NUInt* pValue);
// The palette itself, borrowed and writable; NULL for an image without one.
NRASTER_API NResult NImageGetPaletteEntriesRaw(HNImage hImage, void** pValue);
NRASTER_API NResult NImageGetPaletteEntry(HNImage hImage, NUInt index, void* pValue);
NRASTER_API NResult NImageSetPaletteEntry(HNImage hImage, NUInt index, const void* pValue);
NRASTER_API NResult NImageGetPaletteEntries(HNImage hImage, void* pValue);
// Replaces the palette with a copy of length entries.
NRASTER_API NResult NImageSetPalette(HNImage hImage, const void* pEntries, NUInt length);

// Pixels as pixel values: palette entries for an indexed image (set picks the
// nearest entry), one sample per plane for a planar one, the sample in the
// low bits of one byte for samples narrower than a byte.
NRASTER_API NResult NImageGetPixel(HNImage hImage, NUInt x, NUInt y, void* pValue);
NRASTER_API NResult NImageSetPixel(HNImage hImage, NUInt x, NUInt y, const void* pValue);
// Palette indices of an indexed image.
NRASTER_API NResult NImageGetIndex(HNImage hImage, NUInt x, NUInt y, NUInt* pValue);
NRASTER_API NResult NImageSetIndex(HNImage hImage, NUInt x, NUInt y, NUInt index);
