// What the PNG reader and writer share around libpng: the stream callbacks,
// the error handlers that keep libpng's messages off stderr and end every
// libpng failure in the long jump, and the resolution conversions of pHYs.
#pragma once

#include <png.h>

#include "ImageLayout.h"

namespace nraster::png_glue {

// Error handler: ends in png_longjmp back to the routine that set the jump
// point. Warning handler: drops the warning.
[[noreturn]] void ErrorExit(png_structp png, png_const_charp message);
void IgnoreWarning(png_structp png, png_const_charp message);

// libpng I/O callbacks; the io pointer is the HNStream.
void ReadFromStream(png_structp png, png_bytep data, size_t length);
void WriteToStream(png_structp png, png_bytep data, size_t length);
void FlushStream(png_structp png);

// A table of NAlloc that points at every row of the image's first plane;
// the caller frees it with NFree.
NResult PointRowsAt(const NImage& image, png_bytepp* pRows);

// Pixels per inch from pixels per metre, to hundredths of an inch.
float ResolutionFromPixelsPerMetre(png_uint_32 pixelsPerMetre);
// Pixels per metre from pixels per inch; 0 when PNG cannot hold the value.
png_uint_32 PixelsPerMetreFromResolution(float pixelsPerInch);

}  // namespace nraster::png_glue
