/*
 * Implements the load entry points shared by the codecs, along with the image checks made before a
 * save. A load from a file or from memory opens a stream of its own, while a load from a stream
 * uses the caller's; all of them then go through ReadInto, which runs the codec's reader. The
 * error record is cleared first, and arguments are checked before any stream is opened.
 */
#include "formats/CodecEntryPoints.h"

#include "rasterlib/ImageLayout.h"
#include "NMemoryStream.h"
#include "nbase/NObjectHelpers.h"
#include "formats/FileStreams.h"
#include "formats/ScopedObject.h"

namespace nraster {
namespace {

// The image reaches the caller only when the reader succeeded, whatever
// the reader did with its out pointer on the way.
NResult ReadInto(ImageReader read, HNStream hStream, HNImage* pHImage) {
  HNImage image = nullptr;
  N_CHECK(read(hStream, &image));
  *pHImage = image;
  return N_OK;
}

template <typename Char>
NResult LoadImageFromFile(ImageReader read, const Char* fileName, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_NOT_NULL(pHImage);
  ScopedObject stream;
  N_CHECK(CreateFileStreamForRead(fileName, stream.Out()));
  N_CHECK(ReadInto(read, stream.get(), pHImage));
  return N_OK;
}

}  // namespace

NResult CheckIsImage(HNImage hImage) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  return N_OK;
}

NResult CheckImageFitsWriter(HNImage hImage, NUInt maxDimension) {
  // The handle must pass this check before ImageOf turns it into an image whose fields are read.
  N_CHECK(CheckIsImage(hImage));
  const NImage& image = ImageOf(hImage);
  // The limit is inclusive: with a maxDimension of 65535, a width of 65535 passes and 65536 is
  // refused.
  if (image.width > maxDimension || image.height > maxDimension ||
      FieldsOf(image).colorSpace == kColorSpaceUnspecified) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  return N_OK;
}

namespace codec {

NResult LoadImageFromFileA(ImageReader read, const NAChar* fileName, HNImage* pHImage) {
  return LoadImageFromFile(read, fileName, pHImage);
}

NResult LoadImageFromFileW(ImageReader read, const NWChar* fileName, HNImage* pHImage) {
  return LoadImageFromFile(read, fileName, pHImage);
}

NResult LoadImageFromMemory(ImageReader read, const void* buffer, NSizeType bufferSize,
                            HNImage* pHImage) {
  NErrorReset();
  // The error names the argument pBuffer, although the parameter is called buffer here.
  if (buffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, u"pBuffer is NULL", u"pBuffer");
  N_CHECK_NOT_NULL(pHImage);
  ScopedObject stream;
  N_CHECK(NMemoryStreamCreateFromBufferForRead(buffer, bufferSize, stream.Out()));
  N_CHECK(ReadInto(read, stream.get(), pHImage));
  return N_OK;
}

NResult LoadImageFromStream(ImageReader read, HNStream hStream, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_NOT_NULL(hStream);
  N_CHECK_NOT_NULL(pHImage);
  N_CHECK(ReadInto(read, hStream, pHImage));
  return N_OK;
}

}  // namespace codec
}  // namespace nraster
