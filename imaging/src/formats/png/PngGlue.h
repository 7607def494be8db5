// What the PNG reader and writer share around libpng: the stream callbacks
// and the error handlers that keep libpng's messages off stderr and end
// every libpng failure in the long jump.
#pragma once

#include <png.h>

#include "rasterlib/ImageLayout.h"

namespace nraster::png_glue {

// libpng's message of the failure that ended a decoding, kept for the
// error record: the code stays -1 for every libpng failure, and the text
// says what was wrong with the data ("Not a PNG file") instead of the
// code's bare default.
struct ErrorText {
  char text[128] = "";
};

// Error handler: keeps the message in the ErrorText that is the error
// pointer, when one is, and ends in png_longjmp back to the routine that set
// the jump point. Warning handler: drops the warning.
[[noreturn]] void ErrorExit(png_structp png, png_const_charp message);
void IgnoreWarning(png_structp png, png_const_charp message);

// libpng I/O callbacks; the io pointer is the HNStream.
void ReadFromStream(png_structp png, png_bytep data, size_t length);
void WriteToStream(png_structp png, png_bytep data, size_t length);
void FlushStream(png_structp png);

// Sets the thread's record to -1 with the kept text (the default text when
// none was kept) and returns -1.
NResult FailWithText(const ErrorText& error);

// A table of NAlloc that points at every row of the image's first plane;
// the caller frees it with NFree.
NResult PointRowsAt(const NImage& image, png_bytepp* pRows);

}  // namespace nraster::png_glue
