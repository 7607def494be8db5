// Image file formats: the seven formats the library reads and writes, how a
// format is chosen from a file name, and the load and save operations that
// go through a format without naming its codec.
//
// Every export clears the calling thread's error record first. The format
// objects are static: their handles stay valid for the life of the library
// and NObjectFree ignores them. Images and image files handed out belong to
// the caller (NObjectFree); buffers handed out by the memory saves too
// (NFree).
#pragma once

#include "NImage.h"
#include "NRasterDefs.h"
#include "NStream.h"

typedef HNObject HNImageFormat;
typedef HNObject HNImageFile;

// Flags of NImageFormatSelect: the format must read, write, or both.
#define N_IMAGE_FORMAT_SELECT_READ 1
#define N_IMAGE_FORMAT_SELECT_WRITE 2

NRASTER_API HNType NImageFormatTypeOf(void);

// The registry, in its fixed order: BMP, TIFF, JPEG, PNG, WSQ, NIST IHead,
// JPEG 2000.
NRASTER_API NResult NImageFormatGetFormatCount(NInt* pValue);
NRASTER_API NResult NImageFormatGetFormat(NInt index, HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetBmp(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetTiff(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetJpeg(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetPng(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetWsq(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetIHead(HNImageFormat* pValue);
NRASTER_API NResult NImageFormatGetJpeg2K(HNImageFormat* pValue);

// The first format in registry order whose file filter lists the name's
// ending and that can do what the flags ask; NULL with result 0 when none
// does.
NRASTER_API NResult NImageFormatSelectA(const NAChar* fileName, NInt flags, HNImageFormat* pValue);
NRASTER_API NResult NImageFormatSelectW(const NWChar* fileName, NInt flags, HNImageFormat* pValue);

// Copy a text of the format with its terminator into the caller's buffer,
// which must hold it (the longest, the JPEG file filter, needs 50 units).
NRASTER_API NResult NImageFormatGetNameA(HNImageFormat hImageFormat, NAChar* pValue);
NRASTER_API NResult NImageFormatGetNameW(HNImageFormat hImageFormat, NWChar* pValue);
NRASTER_API NResult NImageFormatGetDefaultFileExtensionA(HNImageFormat hImageFormat,
                                                         NAChar* pValue);
NRASTER_API NResult NImageFormatGetDefaultFileExtensionW(HNImageFormat hImageFormat,
                                                         NWChar* pValue);
NRASTER_API NResult NImageFormatGetFileFilterA(HNImageFormat hImageFormat, NAChar* pValue);
NRASTER_API NResult NImageFormatGetFileFilterW(HNImageFormat hImageFormat, NWChar* pValue);

NRASTER_API NResult NImageFormatCanRead(HNImageFormat hImageFormat, NBool* pValue);
NRASTER_API NResult NImageFormatCanWrite(HNImageFormat hImageFormat, NBool* pValue);
NRASTER_API NResult NImageFormatCanWriteMultiple(HNImageFormat hImageFormat, NBool* pValue);

// Image files over a named file, the caller's bytes (which must outlive the
// image file) or a stream. With ownsStream set the stream belongs to the
// image file from the call on: it is closed with the file and freed with
// it, and freed at once when opening fails.
NRASTER_API NResult NImageFormatOpenFileA(HNImageFormat hImageFormat, const NAChar* fileName,
                                          HNImageFile* pHImageFile);
NRASTER_API NResult NImageFormatOpenFileW(HNImageFormat hImageFormat, const NWChar* fileName,
                                          HNImageFile* pHImageFile);
NRASTER_API NResult NImageFormatOpenFileFromMemory(HNImageFormat hImageFormat, const void* buffer,
                                                   NSizeType bufferSize, HNImageFile* pHImageFile);
NRASTER_API NResult NImageFormatOpenFileFromStream(HNImageFormat hImageFormat, HNStream hStream,
                                                   NBool ownsStream, HNImageFile* pHImageFile);

// The first image of a file; -10 when the file holds none.
NRASTER_API NResult NImageFormatLoadImageFromFileA(HNImageFormat hImageFormat,
                                                   const NAChar* fileName, HNImage* pHImage);
NRASTER_API NResult NImageFormatLoadImageFromFileW(HNImageFormat hImageFormat,
                                                   const NWChar* fileName, HNImage* pHImage);
NRASTER_API NResult NImageFormatLoadImageFromMemory(HNImageFormat hImageFormat, const void* buffer,
                                                    NSizeType bufferSize, HNImage* pHImage);
NRASTER_API NResult NImageFormatLoadImageFromStream(HNImageFormat hImageFormat, HNStream hStream,
                                                    HNImage* pHImage);

// Readers refuse an image that the bytes of its file could not code. A
// stream that cannot seek does not tell how many bytes it holds; images read
// from such a stream may have at most this many pixels (2^25 until changed;
// the limit is the process's, for every reader and thread). -12 for 0.
NRASTER_API NResult NImageFormatSetUnknownLengthPixelLimit(NULong value);
NRASTER_API NResult NImageFormatGetUnknownLengthPixelLimit(NULong* pValue);

// Saves. A file save encodes the image completely before it touches the
// file, so a save that fails leaves an existing file as it was.
NRASTER_API NResult NImageFormatSaveImageToFileA(HNImageFormat hImageFormat, HNImage hImage,
                                                 const NAChar* fileName);
NRASTER_API NResult NImageFormatSaveImageToFileW(HNImageFormat hImageFormat, HNImage hImage,
                                                 const NWChar* fileName);
NRASTER_API NResult NImageFormatSaveImageToMemory(HNImageFormat hImageFormat, HNImage hImage,
                                                  void** pBuffer, NSizeType* pBufferSize);
NRASTER_API NResult NImageFormatSaveImageToStream(HNImageFormat hImageFormat, HNImage hImage,
                                                  HNStream hStream);
NRASTER_API NResult NImageFormatSaveImagesToFileA(HNImageFormat hImageFormat, NInt imageCount,
                                                  const HNImage* arhImages, const NAChar* fileName);
NRASTER_API NResult NImageFormatSaveImagesToFileW(HNImageFormat hImageFormat, NInt imageCount,
                                                  const HNImage* arhImages, const NWChar* fileName);
NRASTER_API NResult NImageFormatSaveImagesToMemory(HNImageFormat hImageFormat, NInt imageCount,
                                                   const HNImage* arhImages, void** pBuffer,
                                                   NSizeType* pBufferSize);
NRASTER_API NResult NImageFormatSaveImagesToStream(HNImageFormat hImageFormat, NInt imageCount,
                                                   const HNImage* arhImages, HNStream hStream);
