// The entry points every codec exports, built from its core routines, and
// the format callbacks of a single-image codec. A codec's exports are
// one-line forwards:
//
//   NResult PngLoadImageFromFileW(const NWChar* fileName, HNImage* pHImage) {
//     return nraster::codec::LoadImageFromFileW(PngReadImage, fileName, pHImage);
//   }
//   NResult PngSaveImageToMemory(HNImage hImage, NInt level, void** ppBuffer,
//                                NSizeType* pSize) {
//     return nraster::codec::SaveImageToMemory(kPngWriter, hImage, ppBuffer, pSize,
//                                              PngOptions{.compressionLevel = level});
//   }
//
// Each entry point clears the thread's error record, checks its arguments
// (-11 for a NULL name, buffer, stream, image or out pointer, -10 for an
// image handle that is not an image), sets up and releases the streams it
// needs, and writes its out arguments only on success. A stream the caller
// passes in is neither closed nor freed.
#pragma once

#include <type_traits>

#include "nbase/NCheck.h"
#include "formats/ImageEncoding.h"
#include "formats/ImageFormatCallbacks.h"

namespace nraster {

// A codec's core reader: one image from the stream's position, stored in
// *pHImage only once it is complete.
using ImageReader = NResult (*)(HNStream hStream, HNImage* pHImage);

// The options of a writer that takes none.
struct NoOptions {};

// A codec's core writer and the test that runs before it.
template <typename Options>
struct ImageWriter {
  // Stores whether the writer accepts the image with these options; a
  // negative result is a failure of the test itself.
  NResult (*canWrite)(HNImage hImage, const Options& options, NBool* pValue);
  NResult (*write)(HNImage hImage, const Options& options, HNStream hStream);
};

// -11 for a NULL image, -10 for a handle that is not an image.
NResult CheckIsImage(HNImage hImage);

// The test every writer makes first: the image as CheckIsImage wants it,
// then -6 for one wider or higher than maxDimension or without a colour
// space.
NResult CheckImageFitsWriter(HNImage hImage, NUInt maxDimension);

// A save of one image with a codec's writer and options; the writer's
// refusal gives -10.
template <typename Options>
class CodecEncoder final : public ImageEncoder {
 public:
  CodecEncoder(const ImageWriter<Options>& writer, HNImage hImage, const Options& options)
      : writer_(writer), image_(hImage), options_(options) {}

  NResult Check() const override {
    N_CHECK(CheckIsImage(image_));
    NBool canWrite = NFalse;
    N_CHECK(writer_.canWrite(image_, options_, &canWrite));
    if (!canWrite) return nbase::Fail(N_E_ARGUMENT);
    return N_OK;
  }

  NResult Encode(HNStream hStream) const override {
    N_CHECK(writer_.write(image_, options_, hStream));
    return N_OK;
  }

 private:
  const ImageWriter<Options>& writer_;
  HNImage image_;
  const Options& options_;
};

namespace codec {

NResult LoadImageFromFileA(ImageReader read, const NAChar* fileName, HNImage* pHImage);
NResult LoadImageFromFileW(ImageReader read, const NWChar* fileName, HNImage* pHImage);
// Reads the caller's bytes in place.
NResult LoadImageFromMemory(ImageReader read, const void* buffer, NSizeType bufferSize,
                            HNImage* pHImage);
NResult LoadImageFromStream(ImageReader read, HNStream hStream, HNImage* pHImage);

// The saves take the writer's options last; a writer without options
// (ImageWriter<NoOptions>) needs none.
template <typename Options>
NResult SaveImageToFileA(const ImageWriter<Options>& writer, HNImage hImage, const NAChar* fileName,
                         const std::type_identity_t<Options>& options = {}) {
  NErrorReset();
  return EncodeToFileA(CodecEncoder<Options>(writer, hImage, options), fileName);
}

template <typename Options>
NResult SaveImageToFileW(const ImageWriter<Options>& writer, HNImage hImage, const NWChar* fileName,
                         const std::type_identity_t<Options>& options = {}) {
  NErrorReset();
  return EncodeToFileW(CodecEncoder<Options>(writer, hImage, options), fileName);
}

template <typename Options>
NResult SaveImageToMemory(const ImageWriter<Options>& writer, HNImage hImage, void** ppBuffer,
                          NSizeType* pBufferSize,
                          const std::type_identity_t<Options>& options = {}) {
  NErrorReset();
  return EncodeToMemory(CodecEncoder<Options>(writer, hImage, options), ppBuffer, pBufferSize);
}

template <typename Options>
NResult SaveImageToStream(const ImageWriter<Options>& writer, HNImage hImage, HNStream hStream,
                          const std::type_identity_t<Options>& options = {}) {
  NErrorReset();
  return EncodeToStream(CodecEncoder<Options>(writer, hImage, options), hStream);
}

// Format callbacks of a single-image codec, for its slots file:
//   {.readImage = codec::ReadImageCallback<PngReadImage>,
//    .canSaveImage = codec::CanSaveImageCallback<kPngWriter, kPngDefaults>,
//    .saveImage = codec::SaveImageCallback<kPngWriter, kPngDefaults>}
// They ignore the reader state and the extension; a codec that reads the
// extension (JPEG) writes its own.
template <ImageReader Read>
NResult ReadImageCallback(HNStream hStream, void* /*pState*/, HNImage* pHImage) {
  N_CHECK(Read(hStream, pHImage));
  return N_OK;
}

template <const auto& Writer, const auto& Options>
NResult CanSaveImageCallback(HNImage hImage, const NWChar* /*extension*/, NBool* pValue) {
  N_CHECK(CheckIsImage(hImage));
  N_CHECK_NOT_NULL(pValue);
  N_CHECK(Writer.canWrite(hImage, Options, pValue));
  return N_OK;
}

template <const auto& Writer, const auto& Options>
NResult SaveImageCallback(HNImage hImage, const NWChar* /*extension*/, HNStream hStream) {
  N_CHECK(CheckIsImage(hImage));
  N_CHECK_NOT_NULL(hStream);
  N_CHECK(Writer.write(hImage, Options, hStream));
  return N_OK;
}

}  // namespace codec
}  // namespace nraster
