// The NIST IHead codec: files, memory and streams in the NIST image format
// of a fixed 296-byte ASCII header followed by the pixel rows (default
// extension "pct").
//
// Loads give grayscale images of 1, 2, 4 or 8 bits (signed 8-bit for files
// marked signed) whose resolutions are the header's density; rows may be
// raw or, for 8-bit images, losslessly compressed. A header that breaks the
// format gives -13, header values the reader does not support -6, and data
// that ends early -15. Saves write the image's 8-bit gray rows uncompressed;
// images with a side above 9999999, with unequal horizontal and vertical
// resolutions or without a colour space give -6.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; a
// buffer that a memory save returns is freed with NFree. Out arguments are
// written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

NRASTER_API NResult IHeadLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult IHeadLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult IHeadLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                             HNImage* pHImage);
NRASTER_API NResult IHeadLoadImageFromStream(HNStream hStream, HNImage* pHImage);

NRASTER_API NResult IHeadSaveImageToFileA(HNImage hImage, const NAChar* szFileName);
NRASTER_API NResult IHeadSaveImageToFileW(HNImage hImage, const NWChar* szFileName);
NRASTER_API NResult IHeadSaveImageToMemory(HNImage hImage, void** ppBuffer,
                                           NSizeType* pBufferSize);
NRASTER_API NResult IHeadSaveImageToStream(HNImage hImage, HNStream hStream);
