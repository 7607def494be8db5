// Image files: creation over a stream, reading image after image, closing
// and freeing.
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "formats/ImageFileObject.h"
#include "formats/ImageFormatObject.h"
#include "formats/ScopedObject.h"

namespace nraster {
namespace {

NImageFileObject& FileOf(HNImageFile hImageFile) {
  return *reinterpret_cast<NImageFileObject*>(hImageFile);
}

// Releases the reader state before the stream it was made from. The format decides how: without
// openFile the state is the flag from CreateReaderState and goes to NFree, otherwise only the
// codec's closeFile knows its layout. The null test covers a file whose openFile failed.
void NImageFileDispose(HNObject hObject) {
  NImageFileObject& file = FileOf(hObject);
  const ImageFormatCallbacks& callbacks = FormatOf(file.format).callbacks;
  if (callbacks.openFile == nullptr) {
    NFree(file.readerState);
  } else if (file.readerState != nullptr && callbacks.closeFile != nullptr) {
    callbacks.closeFile(file.readerState);
  }
  if (file.ownsStream) NObjectFree(file.stream);
  NObjectFreeInstance(hObject);
}

constinit const NType kImageFileType = {
    .name = u"NImageFile",
    .parentTypeOf = NObjectTypeOf,
    .instanceSize = sizeof(NImageFileObject),
    .dispose = NImageFileDispose,
};

// Gives readerState one of two meanings, which NImageFileDispose and NImageFileReadImage tell
// apart by the same test of openFile; the three must stay in step.
NResult CreateReaderState(NImageFileObject& file) {
  const ImageFormatCallbacks& callbacks = FormatOf(file.format).callbacks;
  if (callbacks.openFile != nullptr) {
    // A state reaches the file only when openFile succeeded.
    void* state = nullptr;
    N_CHECK(callbacks.openFile(file.stream, &state));
    file.readerState = state;
  } else {
    N_CHECK(NCAlloc(sizeof(NBool), &file.readerState));
  }
  return N_OK;
}

// A single-image format reads once: later reads report the end without
// asking the codec.
bool FirstImageAlreadyRead(NImageFileObject& file) {
  // Valid only for formats without openFile; for the others readerState points to the codec's own
  // data. The flag is set before the codec runs, so a first read that fails also counts, and the
  // next one reports the end.
  auto* firstImageRead = static_cast<NBool*>(file.readerState);
  if (*firstImageRead) return true;
  *firstImageRead = NTrue;
  return false;
}

}  // namespace

NResult NImageFileCreateForStream(HNImageFormat hImageFormat, HNStream hStream, NBool ownsStream,
                                  HNImageFile* pHImageFile) {
  // Until the file holds it, a stream given to the file is freed here.
  ScopedObject ownedStream(ownsStream ? hStream : nullptr);
  N_CHECK_NOT_NULL(hImageFormat);
  N_CHECK_NOT_NULL(hStream);
  N_CHECK_NOT_NULL(pHImageFile);
  *pHImageFile = nullptr;
  if (!CanRead(FormatOf(hImageFormat))) return nbase::Fail(N_E_NOT_SUPPORTED);
  ScopedObject created;
  N_CHECK(NObjectCreate(&kImageFileType, created.Out()));
  NImageFileObject& file = FileOf(created.get());
  file.isOpened = NTrue;
  file.format = hImageFormat;
  file.stream = hStream;
  file.ownsStream = ownsStream ? NTrue : NFalse;
  // The file now holds the stream and its ownership flag, so its dispose does the freeing. Nothing
  // between NObjectCreate and this line can return, so the two guards never both free the stream.
  ownedStream.Release();
  // Comes after the handover because openFile reads from file.stream; a failure here frees the new
  // file and, if owned, the stream with it.
  N_CHECK(CreateReaderState(file));
  *pHImageFile = created.Release();
  return N_OK;
}

}  // namespace nraster

using nraster::FileOf;
using nraster::FormatOf;
using nraster::NImageFileObject;

HNType NImageFileTypeOf(void) { return &nraster::kImageFileType; }

NResult NImageFileReadImage(HNImageFile hImageFile, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_IMAGE_FILE(hImageFile);
  N_CHECK_NOT_NULL(pHImage);
  NImageFileObject& file = FileOf(hImageFile);
  if (!file.isOpened) return nbase::Fail(N_E_INVALID_OPERATION);
  const nraster::ImageFormatCallbacks& callbacks = FormatOf(file.format).callbacks;
  // The end of a single-image file is a NULL image with N_OK, the same answer a multi-image codec
  // gives after its last image.
  if (callbacks.openFile == nullptr && nraster::FirstImageAlreadyRead(file)) {
    *pHImage = nullptr;
    return N_OK;
  }
  // A local handle leaves the caller's pointer unchanged when the codec fails.
  HNImage image = nullptr;
  N_CHECK(callbacks.readImage(file.stream, file.readerState, &image));
  *pHImage = image;
  return N_OK;
}

NResult NImageFileClose(HNImageFile hImageFile) {
  NErrorReset();
  N_CHECK_IMAGE_FILE(hImageFile);
  NImageFileObject& file = FileOf(hImageFile);
  // Closing twice succeeds and does not touch the stream again.
  if (!file.isOpened) return N_OK;
  // Cleared before the stream is closed, so the file counts as closed even when NStreamClose
  // fails. The reader state and the stream object stay until the file is freed.
  file.isOpened = NFalse;
  if (file.ownsStream) N_CHECK(NStreamClose(file.stream));
  return N_OK;
}

NResult NImageFileIsOpened(HNImageFile hImageFile, NBool* pValue) {
  NErrorReset();
  N_CHECK_IMAGE_FILE(hImageFile);
  N_CHECK_NOT_NULL(pValue);
  *pValue = FileOf(hImageFile).isOpened;
  return N_OK;
}

// Also answers for a closed file, and hands out the borrowed format handle, which needs no
// freeing.
NResult NImageFileGetFormat(HNImageFile hImageFile, HNImageFormat* pValue) {
  NErrorReset();
  N_CHECK_IMAGE_FILE(hImageFile);
  N_CHECK_NOT_NULL(pValue);
  *pValue = FileOf(hImageFile).format;
  return N_OK;
}
