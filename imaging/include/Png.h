// The PNG codec: files, memory and streams in the PNG file format.
//
// Loads give grayscale of 1 to 16 bits, gray with alpha, RGB and RGB with
// alpha of 8 or 16 bits per sample (16-bit samples in host order), and
// indexed images of 1 to 8 bits with 24-bit RGB palettes; resolutions come
// from the pHYs chunk or are 0. Saves write any image with a colour space,
// through a converted copy where PNG cannot hold its layout; the level (0 to
// 9, or -1 for zlib's default) sets the compression effort.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; a
// buffer that a memory save returns is freed with NFree. Out arguments are
// written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

NRASTER_API NResult PngLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult PngLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult PngLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                           HNImage* pHImage);
NRASTER_API NResult PngLoadImageFromStream(HNStream hStream, HNImage* pHImage);

NRASTER_API NResult PngSaveImageToFileA(HNImage hImage, NInt compressionLevel,
                                        const NAChar* szFileName);
NRASTER_API NResult PngSaveImageToFileW(HNImage hImage, NInt compressionLevel,
                                        const NWChar* szFileName);
NRASTER_API NResult PngSaveImageToMemory(HNImage hImage, NInt compressionLevel, void** ppBuffer,
                                         NSizeType* pBufferSize);
NRASTER_API NResult PngSaveImageToStream(HNImage hImage, NInt compressionLevel, HNStream hStream);
