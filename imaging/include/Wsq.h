// The WSQ codec: files, memory and streams in WSQ, the wavelet scalar
// quantisation format of 8-bit gray fingerprint images.
//
// Loads give 8-bit gray images whose resolutions come from the file's
// NISTCOM comment, or are 0 when it gives none; data that breaks the format
// gives -13. Saves write the image's 8-bit gray version at the bit rate (bits
// per pixel, above 0); images with sides above 65535 or with unequal
// horizontal and vertical resolutions give -6, an image that does not
// compress at that rate -1.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; a
// buffer that a memory save returns is freed with NFree. Out arguments are
// written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

NRASTER_API NResult WsqLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult WsqLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult WsqLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                           HNImage* pHImage);
NRASTER_API NResult WsqLoadImageFromStream(HNStream hStream, HNImage* pHImage);

NRASTER_API NResult WsqSaveImageToFileA(HNImage hImage, float bitRate, const NAChar* szFileName);
NRASTER_API NResult WsqSaveImageToFileW(HNImage hImage, float bitRate, const NWChar* szFileName);
NRASTER_API NResult WsqSaveImageToMemory(HNImage hImage, float bitRate, void** ppBuffer,
                                         NSizeType* pBufferSize);
NRASTER_API NResult WsqSaveImageToStream(HNImage hImage, float bitRate, HNStream hStream);
