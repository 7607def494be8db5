// The JPEG codec: files, memory and streams in JPEG, lossy or lossless.
//
// Loads read baseline, progressive and lossless JPEG files into 8-bit gray
// or 24-bit RGB images, with the resolutions of the JFIF density (0 when the
// file has none); CMYK files give -6, a file that ends before its scans do
// -15 ("The JPEG data ends early"), and data that is no JPEG or damaged -1
// with a text that says what is wrong. The Jpeg saves write lossy JPEG of
// the given quality (1 to 100); the LosslessJpeg saves write lossless JPEG
// of one gray or three RGB components. Other images are converted on the
// way.
//
// Every export clears the calling thread's error record first. Images that a
// load returns belong to the caller, who frees them with NObjectFree; a
// buffer that a memory save returns is freed with NFree. Out arguments are
// written only on success.
#pragma once

#include "NImage.h"
#include "NStream.h"

NRASTER_API NResult JpegLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult JpegLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult JpegLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                            HNImage* pHImage);
NRASTER_API NResult JpegLoadImageFromStream(HNStream hStream, HNImage* pHImage);

NRASTER_API NResult JpegSaveImageToFileA(HNImage hImage, NInt quality, const NAChar* szFileName);
NRASTER_API NResult JpegSaveImageToFileW(HNImage hImage, NInt quality, const NWChar* szFileName);
NRASTER_API NResult JpegSaveImageToMemory(HNImage hImage, NInt quality, void** ppBuffer,
                                          NSizeType* pBufferSize);
NRASTER_API NResult JpegSaveImageToStream(HNImage hImage, NInt quality, HNStream hStream);

NRASTER_API NResult LosslessJpegSaveImageToFileA(HNImage hImage, const NAChar* szFileName);
NRASTER_API NResult LosslessJpegSaveImageToFileW(HNImage hImage, const NWChar* szFileName);
NRASTER_API NResult LosslessJpegSaveImageToMemory(HNImage hImage, void** ppBuffer,
                                                  NSizeType* pBufferSize);
NRASTER_API NResult LosslessJpegSaveImageToStream(HNImage hImage, HNStream hStream);
