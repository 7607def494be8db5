// What the PNG reader and writer share around libpng: the stream callbacks
// and the error handlers that keep libpng's messages off stderr and end
// every libpng failure in the long jump.
#pragma once

#include <png.h>

#include "rasterlib/ImageLayout.h"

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

}  // namespace nraster::png_glue
