// The BMP codec: files, memory and streams in the BMP file format, and
// headerless BMP rows ("data") for callers that keep their own bitmap
// description.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; the out
// handle is written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

// A bitmap of the platform's GDI layer (platform/WinGdi.h).
typedef struct HBITMAP__* HBITMAP;

// The default save mode of the image when data modes are allowed: 1 to 3
// for grayscale and indexed images, 4 to 6 for indexed images with 32-bit
// palette entries, 15 for images with alpha, else 11 or 14.
NRASTER_API NResult BmpGetDefaultDataSaveMode(HNImage hImage, NInt* pSaveMode);

// Writes the image's rows in saveMode into pPixels, bytesPerRow (0: padded
// to 4 bytes) apart, for height rows, bottom-up when bottomUp is 1. The
// palette of an indexed mode comes back in *ppPalette (red, green, blue, and
// a filler byte when *pFourBytePaletteEntries is 1), to be freed with NFree;
// it is NULL for the other modes.
NRASTER_API NResult BmpSaveImageToData(HNImage hImage, NInt saveMode, void* pPixels,
                                       NUInt bytesPerRow, NBool bottomUp, void** ppPalette,
                                       NUInt* pPaletteLength, NBool* pFourBytePaletteEntries);

// Reads height rows of bitsPerPixel-bit pixels, bytesPerRow apart, into a
// new image. Pixels of 16 and 32 bits are split by the masks; with hasAlpha
// and an alpha mask the image keeps alpha as stored. pPalette (or NULL) holds
// paletteLength entries of red, green, blue and a filler byte, which the
// image takes over.
NRASTER_API NResult BmpLoadImageFromData(NInt bitsPerPixel, const void* pPalette,
                                         NUInt paletteLength, NUInt alphaMask, NUInt redMask,
                                         NUInt greenMask, NUInt blueMask, NBool hasAlpha,
                                         NBool bottomUp, NUInt width, NUInt height,
                                         NUInt bytesPerRow, const void* pPixels,
                                         float horzResolution, float vertResolution,
                                         HNImage* pHImage);

// Loads of one BMP image from a file, the caller's bytes (read in place) or
// the stream's position; the stream stays the caller's.
NRASTER_API NResult BmpLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult BmpLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult BmpLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                           HNImage* pHImage);
NRASTER_API NResult BmpLoadImageFromStream(HNStream hStream, HNImage* pHImage);

// Saves as a BMP file in the image's default file mode, rows bottom-up. A
// memory save hands out a buffer that the caller frees with NFree.
NRASTER_API NResult BmpSaveImageToFileA(HNImage hImage, const NAChar* szFileName);
NRASTER_API NResult BmpSaveImageToFileW(HNImage hImage, const NWChar* szFileName);
NRASTER_API NResult BmpSaveImageToMemory(HNImage hImage, void** ppBuffer, NSizeType* pBufferSize);
NRASTER_API NResult BmpSaveImageToStream(HNImage hImage, HNStream hStream);

// A new DIB section holding the image in its default file mode, rows
// bottom-up; the caller deletes it with DeleteObject. A failure of the GDI
// layer is recorded with the name of the function that failed.
NRASTER_API NResult BmpSaveImageToHBitmap(HNImage hImage, HBITMAP* phBitmap);
// A new image from a device-dependent bitmap or a DIB section, which stays
// the caller's and is not changed.
NRASTER_API NResult BmpLoadImageFromHBitmap(HBITMAP hBitmap, HNImage* pHImage);
