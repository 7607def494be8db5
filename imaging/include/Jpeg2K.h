// The JPEG 2000 codec: files, memory and streams in the JP2 file format.
//
// Loads read the whole file (a memory stream's whole buffer, whatever its
// position; another stream from its position to its end) into gray, RGB or
// unspecified images of one to four planar components of 8, 16 or 32 bits,
// with a filler channel for 2 or 4 components; sYCC becomes RGB, subsampled
// components are stretched to the full size, and samples are scaled from
// their precision to the full range of their size. Resolutions come from
// the capture resolution box, or are 0. Palettes, unusable channel
// definitions and more than four components give -6, data that cannot be
// decoded -1, and an image larger than its bytes can plausibly code -13.
//
// The plain saves code one layer at the given compression ratio (0 for no
// loss) with the reversible wavelet; the WithProfile saves use a profile:
// JPEG2K_PROFILE_DEFAULT (also every number not listed) codes one layer at
// ratio 10; JPEG2K_PROFILE_FINGERPRINT_1000PPI codes 8-bit gray images only
// (else -13) in nine lossy layers; JPEG2K_PROFILE_FACE_LOSSY and
// JPEG2K_PROFILE_FACE_LOSSLESS code images of 8 to 16 bits per sample (else
// -13), in ten lossy layers or one lossless layer. A negative ratio gives
// -10, an encoding failure -1. The capture resolution is written when both
// of the image's resolutions are above 0.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; a
// buffer that a memory save returns is freed with NFree. Out arguments are
// written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

#define JPEG2K_PROFILE_DEFAULT 0
#define JPEG2K_PROFILE_FINGERPRINT_1000PPI 1000
#define JPEG2K_PROFILE_FACE_LOSSY 2000
#define JPEG2K_PROFILE_FACE_LOSSLESS 2001

NRASTER_API NResult Jpeg2KLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult Jpeg2KLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult Jpeg2KLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                              HNImage* pHImage);
NRASTER_API NResult Jpeg2KLoadImageFromStream(HNStream hStream, HNImage* pHImage);

NRASTER_API NResult Jpeg2KSaveImageToFileA(HNImage hImage, float ratio, const NAChar* szFileName);
NRASTER_API NResult Jpeg2KSaveImageToFileW(HNImage hImage, float ratio, const NWChar* szFileName);
NRASTER_API NResult Jpeg2KSaveImageToMemory(HNImage hImage, float ratio, void** ppBuffer,
                                            NSizeType* pBufferSize);
NRASTER_API NResult Jpeg2KSaveImageToStream(HNImage hImage, float ratio, HNStream hStream);

NRASTER_API NResult Jpeg2KSaveImageToFileWithProfileA(HNImage hImage, NInt profile,
                                                      const NAChar* szFileName);
NRASTER_API NResult Jpeg2KSaveImageToFileWithProfileW(HNImage hImage, NInt profile,
                                                      const NWChar* szFileName);
NRASTER_API NResult Jpeg2KSaveImageToMemoryWithProfile(HNImage hImage, NInt profile,
                                                       void** ppBuffer, NSizeType* pBufferSize);
NRASTER_API NResult Jpeg2KSaveImageToStreamWithProfile(HNImage hImage, NInt profile,
                                                       HNStream hStream);
