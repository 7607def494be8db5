// Operations that move pixels: images created from caller memory or from
// other images in any pixel format, rectangles copied between images and
// memory, palettes derived for a format, mirrors and rotations.
//
// Every export clears the calling thread's error record first. New images go
// to the out handle and belong to the caller. Null pixel values and palettes
// stand for the format's defaults and for none; rectangles that do not lie
// inside their image give -12.
#pragma once

#include "NImage.h"

// Rotate-flip types: bits 0-1 the number of clockwise quarter turns, then a
// left-right mirror and a top-bottom mirror, applied after the rotation.
#define N_ROTATE_FLIP_QUARTER_TURNS_MASK 0x3u
#define N_ROTATE_FLIP_MIRROR_HORIZONTALLY 0x4u
#define N_ROTATE_FLIP_MIRROR_VERTICALLY 0x8u
#define N_ROTATE_FLIP_MAX 0xFu

// Images holding a copy of caller rows of the image's own format.
NRASTER_API NResult NImageCreateFromData(NPixelFormat pixelFormat, NUInt width, NUInt height,
                                         NUInt stride, float horzResolution, float vertResolution,
                                         NUInt srcStride, const void* pSrcPixels, HNImage* pHImage);
NRASTER_API NResult NImageCreateFromDataEx(NPixelFormat pixelFormat, const void* pMinValue,
                                           const void* pMaxValue, const void* pPalette,
                                           NUInt paletteLength, NUInt width, NUInt height,
                                           NUInt stride, float horzResolution, float vertResolution,
                                           NUInt srcStride, const void* const* arSrcPlanes,
                                           HNImage* pHImage);
NRASTER_API NResult NImageCreateFromDataPart(NPixelFormat pixelFormat, NUInt width, NUInt height,
                                             NUInt stride, float horzResolution,
                                             float vertResolution, NUInt srcStride,
                                             const void* pSrcPixels, NUInt left, NUInt top,
                                             HNImage* pHImage);
NRASTER_API NResult NImageCreateFromDataPartEx(NPixelFormat pixelFormat, const void* pMinValue,
                                               const void* pMaxValue, const void* pPalette,
                                               NUInt paletteLength, NUInt width, NUInt height,
                                               NUInt stride, float horzResolution,
                                               float vertResolution, NUInt srcStride,
                                               const void* const* arSrcPlanes, NUInt left,
                                               NUInt top, HNImage* pHImage);

// Images converted from caller rows of another format.
NRASTER_API NResult NImageImport(NPixelFormat pixelFormat, NUInt width, NUInt height, NUInt stride,
                                 float horzResolution, float vertResolution,
                                 NPixelFormat srcPixelFormat, NUInt srcStride,
                                 const void* const* arSrcPlanes, HNImage* pHImage);
// The source rectangle lands at (left, top) of the new image; the pixels
// around it are not set.
NRASTER_API NResult NImageImportEx(NPixelFormat pixelFormat, const void* pMinValue,
                                   const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                                   NUInt width, NUInt height, NUInt stride, float horzResolution,
                                   float vertResolution, NUInt left, NUInt top,
                                   NPixelFormat srcPixelFormat, const void* pSrcMinValue,
                                   const void* pSrcMaxValue, const void* pSrcPalette,
                                   NUInt srcPaletteLength, NUInt srcStride,
                                   const void* const* arSrcPlanes, NUInt srcLeft, NUInt srcTop,
                                   NUInt srcWidth, NUInt srcHeight, HNImage* pHImage);

// Images converted from another image, whole or a rectangle of it. Forms
// without resolutions take the source's.
NRASTER_API NResult NImageCreateFromImage(NPixelFormat pixelFormat, NUInt stride, HNImage hSrcImage,
                                          HNImage* pHImage);
NRASTER_API NResult NImageCreateFromImageEx(NPixelFormat pixelFormat, NUInt stride,
                                            float horzResolution, float vertResolution,
                                            HNImage hSrcImage, HNImage* pHImage);
NRASTER_API NResult NImageCreateFromImageEx2(NPixelFormat pixelFormat, const void* pMinValue,
                                             const void* pMaxValue, const void* pPalette,
                                             NUInt paletteLength, NUInt stride,
                                             float horzResolution, float vertResolution,
                                             HNImage hSrcImage, HNImage* pHImage);
NRASTER_API NResult NImageCreateFromImagePart(NPixelFormat pixelFormat, NUInt stride,
                                              HNImage hSrcImage, NUInt left, NUInt top, NUInt width,
                                              NUInt height, HNImage* pHImage);
NRASTER_API NResult NImageCreateFromImagePartEx(NPixelFormat pixelFormat, NUInt stride,
                                                float horzResolution, float vertResolution,
                                                HNImage hSrcImage, NUInt left, NUInt top,
                                                NUInt width, NUInt height, HNImage* pHImage);
NRASTER_API NResult NImageCreateFromImagePartEx2(NPixelFormat pixelFormat, const void* pMinValue,
                                                 const void* pMaxValue, const void* pPalette,
                                                 NUInt paletteLength, NUInt stride,
                                                 float horzResolution, float vertResolution,
                                                 HNImage hSrcImage, NUInt left, NUInt top,
                                                 NUInt width, NUInt height, HNImage* pHImage);
// A deep copy with the same format, values, palette, size and stride.
NRASTER_API NResult NImageClone(HNImage hImage, HNImage* pHImage);
// A copy of a rectangle; an indexed image keeps its indices and palette.
NRASTER_API NResult NImageCrop(HNImage hImage, NUInt left, NUInt top, NUInt width, NUInt height,
                               HNImage* pHImage);

// Converts a rectangle of one image into another at (dstLeft, dstTop).
NRASTER_API NResult NImageCopy(HNImage hSrcImage, NUInt left, NUInt top, NUInt width, NUInt height,
                               HNImage hDstImage, NUInt dstLeft, NUInt dstTop);
// Converts an image, or a rectangle of it, into caller planes.
NRASTER_API NResult NImageExport(HNImage hImage, NPixelFormat pixelFormat, NUInt stride,
                                 void* const* arPlanes);
NRASTER_API NResult NImageExportEx(HNImage hImage, NUInt left, NUInt top, NUInt width, NUInt height,
                                   NPixelFormat pixelFormat, const void* pMinValue,
                                   const void* pMaxValue, const void* pPalette, NUInt paletteLength,
                                   NUInt stride, void* const* arPlanes, NUInt dstLeft, NUInt dstTop,
                                   NBool matchPalette);
// Converts caller planes into caller planes. Rectangles may start and end
// inside a byte; the destination bits around them keep their values.
NRASTER_API NResult NImageConvert(NPixelFormat dstPixelFormat, NUInt dstStride,
                                  void* const* arDstPlanes, NPixelFormat srcPixelFormat,
                                  NUInt srcStride, const void* const* arSrcPlanes, NUInt width,
                                  NUInt height);
NRASTER_API NResult NImageConvertEx(NPixelFormat dstPixelFormat, const void* pDstMinValue,
                                    const void* pDstMaxValue, const void* pDstPalette,
                                    NUInt dstPaletteLength, NUInt dstStride,
                                    void* const* arDstPlanes, NUInt dstLeft, NUInt dstTop,
                                    NPixelFormat srcPixelFormat, const void* pSrcMinValue,
                                    const void* pSrcMaxValue, const void* pSrcPalette,
                                    NUInt srcPaletteLength, NUInt srcStride,
                                    const void* const* arSrcPlanes, NUInt srcLeft, NUInt srcTop,
                                    NUInt width, NUInt height, NBool matchPalette);

// The palette that pixels of the source take in the destination format; NULL
// and 0 for a destination that is not indexed. The caller frees the palette
// with NFree and converts with the match-palette flag handed out.
NRASTER_API NResult NImageConvertPalette(NPixelFormat dstPixelFormat, const void* pDstMinValue,
                                         const void* pDstMaxValue, NPixelFormat srcPixelFormat,
                                         const void* pSrcMinValue, const void* pSrcMaxValue,
                                         const void* pSrcPalette, NUInt srcPaletteLength,
                                         void** ppPalette, NUInt* pPaletteLength,
                                         NBool* pMatchPalette);
NRASTER_API NResult NImageExportPalette(HNImage hImage, NPixelFormat pixelFormat,
                                        const void* pMinValue, const void* pMaxValue,
                                        void** ppPalette, NUInt* pPaletteLength,
                                        NBool* pMatchPalette);

// In-place mirrors: left-right, top-bottom, and both.
NRASTER_API NResult NImageFlipHorizontally(HNImage hImage);
NRASTER_API NResult NImageFlipVertically(HNImage hImage);
NRASTER_API NResult NImageFlipDiagonally(HNImage hImage);
// A new image turned and mirrored by a rotate-flip type.
NRASTER_API NResult NImageRotateFlip(HNImage hImage, NUInt rotateFlipType, HNImage* pHImage);
