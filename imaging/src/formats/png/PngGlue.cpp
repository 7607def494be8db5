#include "formats/png/PngGlue.h"

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStream.h"
#include "image/SizeArithmetic.h"

namespace nraster::png_glue {

namespace {

HNStream StreamOf(png_structp png) { return static_cast<HNStream>(png_get_io_ptr(png)); }

}  // namespace

void ErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnoreWarning(png_structp, png_const_charp) {}

// The stream has already recorded its own failure; the message only reaches
// the error handler, which drops it.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
  size_t countRead = 0;
  const NResult result = NStreamRead(StreamOf(png), data, length, &countRead);
  if (NFailed(result) || countRead != length) png_error(png, "NStream read failed");
}

void WriteToStream(png_structp png, png_bytep data, size_t length) {
  if (NFailed(NStreamWrite(StreamOf(png), data, length))) png_error(png, "NStream write failed");
}

void FlushStream(png_structp png) {
  if (NFailed(NStreamFlush(StreamOf(png)))) png_error(png, "NStream flush failed");
}

NResult PointRowsAt(const NImage& image, png_bytepp* pRows) {
  const NULong size = CheckedProduct(image.height, sizeof(png_bytep));
  if (!FitsInBlock(size)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  N_CHECK(NAlloc(static_cast<NSizeType>(size), reinterpret_cast<void**>(pRows)));
  for (NUInt y = 0; y < image.height; ++y) (*pRows)[y] = RowOf(image, 0, y);
  return N_OK;
}

}  // namespace nraster::png_glue
