// The TIFF reader's core routines, behind its exports and format callbacks.
// A TIFF file holds one image per image file directory: the format opens a
// file once and then reads its directories one by one.
#pragma once

#include "NImage.h"
#include "NStream.h"

namespace nraster {

// Reads the header at the stream's position and creates the reader state:
// -15 "The TIFF data ends early" for a stream that ends inside the header,
// -13 "Not a TIFF file" for a bad mark or a magic number other than 42.
NResult TiffFormatOpenFile(HNStream hStream, void** ppState);

void TiffFormatCloseFile(void* pState);

// The image of the next directory, or NULL with success after the last one
// and once the chain of directories comes back to one it has read. A
// failure leaves the state on the directory after the one that failed.
NResult TiffFormatReadImage(HNStream hStream, void* pState, HNImage* pHImage);

// The image of the file's first directory, read through an image file over
// the stream, which stays the caller's.
NResult TiffReadFirstImage(HNStream hStream, HNImage* pHImage);

}  // namespace nraster
