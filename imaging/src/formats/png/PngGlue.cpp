/*
 * Connects libpng to NStream and to the library's error records. A stream callback that fails
 * raises png_error, which runs ErrorExit and jumps back to the setjmp of the reader or writer; a
 * reader then turns the kept text into a result with FailWithText.
 */
#include "formats/png/PngGlue.h"

#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStream.h"
#include "formats/LibraryMessage.h"
#include "image/SizeArithmetic.h"

namespace nraster::png_glue {

namespace {

HNStream StreamOf(png_structp png) { return static_cast<HNStream>(png_get_io_ptr(png)); }

}  // namespace

void ErrorExit(png_structp png, png_const_charp message) {
  // The writer registers no error pointer, so its messages are dropped here.
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  if (error != nullptr && message != nullptr) {
    std::strncpy(error->text, message, sizeof error->text - 1);
    // strncpy adds no terminator when it cuts a message, here after 127 characters.
    error->text[sizeof error->text - 1] = '\0';
  }
  // libpng requires that an error handler does not return.
  png_longjmp(png, 1);
}

NResult FailWithText(const ErrorText& error) {
  const LibraryMessage text(error.text);
  return nbase::Fail(N_E_FAILED, text.empty() ? nullptr : text.get());
}

void IgnoreWarning(png_structp, png_const_charp) {}

// A failed read (whose record the -1 then replaces) and data that end
// before libpng is done are told apart in the message the reader keeps.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
  size_t countRead = 0;
  const NResult result = NStreamRead(StreamOf(png), data, length, &countRead);
  if (NFailed(result)) png_error(png, "NStream read failed");
  if (countRead != length) png_error(png, "The PNG data ends early");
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
  // The pointers lead into the image's own pixels, so the image must outlive the table.
  for (NUInt y = 0; y < image.height; ++y) (*pRows)[y] = RowOf(image, 0, y);
  return N_OK;
}

}  // namespace nraster::png_glue
