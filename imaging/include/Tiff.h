// The TIFF codec: files, memory and streams in TIFF, read only.
//
// A TIFF file holds one image per image file directory; these loads give the
// image of the first one, and an image file of the TIFF format
// (NImageFormatGetTiff) gives them all one by one. Images are grayscale of
// 1 to 64 bits (unsigned, signed or floating point), RGB of 8 to 64 bits
// per sample, interleaved or planar, either with an alpha channel, or
// indexed with the palette of the file's ColorMap in its own sample type.
// Their minimum and maximum come from SMinSampleValue and SMaxSampleValue,
// exchanged for white-is-zero files; their resolutions are the file's, in
// pixels per inch, or 0. Strips and tiles may be uncompressed, LZW or
// PackBits coded, with horizontal or floating-point prediction.
//
// Data that breaks the format gives -13, a stream that ends early -15, and a
// file feature the reader does not support -6. Every export clears the
// calling thread's error record first. Images that a load returns belong to
// the caller, who frees them with NObjectFree; the out handle is written only
// on success, and a stream passed in stays the caller's.
#pragma once

#include "NImage.h"
#include "NStream.h"

NRASTER_API NResult TiffLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage);
NRASTER_API NResult TiffLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage);
NRASTER_API NResult TiffLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize,
                                            HNImage* pHImage);
NRASTER_API NResult TiffLoadImageFromStream(HNStream hStream, HNImage* pHImage);
