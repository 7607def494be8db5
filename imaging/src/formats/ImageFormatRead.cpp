// Opening image files through a format, and loading the first image of one.
#include "NMemoryStream.h"
#include "nbase/NObjectHelpers.h"
#include "formats/FileStreams.h"
#include "formats/FormatTexts.h"
#include "formats/ImageFileObject.h"
#include "formats/ImageFormatObject.h"
#include "formats/ScopedObject.h"

namespace {

// The checks that come before a stream is made for the file.
NResult CheckOpenArguments(HNImageFormat hImageFormat, HNImageFile* pHImageFile) {
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  N_CHECK_NOT_NULL(pHImageFile);
  // NImageFileCreateForStream tests this too, but asking here means a format that cannot read
  // gives -6 before the file name or buffer is looked at.
  if (!nraster::CanRead(nraster::FormatOf(hImageFormat))) {
    return nbase::Fail(N_E_NOT_SUPPORTED);
  }
  return N_OK;
}

// One body for both name types: the type of fileName picks the A or W overload of
// CreateFileStreamForRead.
template <typename Char>
NResult OpenFile(HNImageFormat hImageFormat, const Char* fileName, HNImageFile* pHImageFile) {
  N_CHECK(CheckOpenArguments(hImageFormat, pHImageFile));
  HNStream stream = nullptr;
  N_CHECK(nraster::CreateFileStreamForRead(fileName, &stream));
  // NTrue gives the stream away whether the call succeeds or fails, so freeing it here after a
  // failure would free it twice.
  N_CHECK(nraster::NImageFileCreateForStream(hImageFormat, stream, NTrue, pHImageFile));
  return N_OK;
}

NResult OpenFileFromMemory(HNImageFormat hImageFormat, const void* buffer, NSizeType bufferSize,
                           HNImageFile* pHImageFile) {
  N_CHECK(CheckOpenArguments(hImageFormat, pHImageFile));
  HNStream stream = nullptr;
  N_CHECK(NMemoryStreamCreateFromBufferForRead(buffer, bufferSize, &stream));
  // As in OpenFile, the new stream belongs to the image file from this call on.
  N_CHECK(nraster::NImageFileCreateForStream(hImageFormat, stream, NTrue, pHImageFile));
  return N_OK;
}

NResult OpenFileFromStream(HNImageFormat hImageFormat, HNStream hStream, NBool ownsStream,
                           HNImageFile* pHImageFile) {
  // The stream is the file's from the call on, also when the format is refused.
  nraster::ScopedObject ownedStream(ownsStream ? hStream : nullptr);
  // The handle's type has to be tested here, since NImageFileCreateForStream tests it only for
  // NULL before reading it as a format object. The tests of pHImageFile and of CanRead are left to
  // that function.
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  // NImageFileCreateForStream puts its own guard on an owned stream, so this one must let go first
  // or the stream would be freed twice.
  ownedStream.Release();
  N_CHECK(nraster::NImageFileCreateForStream(hImageFormat, hStream, ownsStream, pHImageFile));
  return N_OK;
}

// Reads the first image of a file that open made; -10 when it holds none.
template <typename Open>
NResult LoadFirstImage(HNImage* pHImage, Open open) {
  // -10, not -11: the code callers have always had here.
  if (pHImage == nullptr) {
    return nbase::Fail(N_E_ARGUMENT, nraster::texts::kOutImageNull, u"pHImage");
  }
  // The file lives only for this call. Its guard frees it on each return, and with it the reader
  // state and an owned stream, while the image passes to the caller.
  nraster::ScopedObject file;
  N_CHECK(open(file.Out()));
  HNImage image = nullptr;
  N_CHECK(NImageFileReadImage(file.get(), &image));
  // Reading reports the end as success with a NULL image; a load promises an image, so here that
  // becomes a failure and *pHImage stays unwritten.
  if (image == nullptr) return nbase::Fail(N_E_ARGUMENT, nraster::texts::kNoImageInFile);
  *pHImage = image;
  return N_OK;
}

}  // namespace

NResult NImageFormatOpenFileA(HNImageFormat hImageFormat, const NAChar* fileName,
                              HNImageFile* pHImageFile) {
  NErrorReset();
  return OpenFile(hImageFormat, fileName, pHImageFile);
}

NResult NImageFormatOpenFileW(HNImageFormat hImageFormat, const NWChar* fileName,
                              HNImageFile* pHImageFile) {
  NErrorReset();
  return OpenFile(hImageFormat, fileName, pHImageFile);
}

NResult NImageFormatOpenFileFromMemory(HNImageFormat hImageFormat, const void* buffer,
                                       NSizeType bufferSize, HNImageFile* pHImageFile) {
  NErrorReset();
  return OpenFileFromMemory(hImageFormat, buffer, bufferSize, pHImageFile);
}

// With ownsStream set the caller must not free the stream after a failure either, even one caused
// by a bad format handle.
NResult NImageFormatOpenFileFromStream(HNImageFormat hImageFormat, HNStream hStream,
                                       NBool ownsStream, HNImageFile* pHImageFile) {
  NErrorReset();
  return OpenFileFromStream(hImageFormat, hStream, ownsStream, pHImageFile);
}

NResult NImageFormatLoadImageFromFileA(HNImageFormat hImageFormat, const NAChar* fileName,
                                       HNImage* pHImage) {
  NErrorReset();
  // The lambda delays the opening until LoadFirstImage has tested pHImage, so a NULL there fails
  // before the format or the file is touched. It may capture by reference because it runs before
  // this function returns.
  return LoadFirstImage(pHImage, [&](HNImageFile* pHImageFile) {
    return OpenFile(hImageFormat, fileName, pHImageFile);
  });
}

NResult NImageFormatLoadImageFromFileW(HNImageFormat hImageFormat, const NWChar* fileName,
                                       HNImage* pHImage) {
  NErrorReset();
  return LoadFirstImage(pHImage, [&](HNImageFile* pHImageFile) {
    return OpenFile(hImageFormat, fileName, pHImageFile);
  });
}

NResult NImageFormatLoadImageFromMemory(HNImageFormat hImageFormat, const void* buffer,
                                        NSizeType bufferSize, HNImage* pHImage) {
  NErrorReset();
  // The image file and the memory stream over the buffer are both freed before this returns.
  return LoadFirstImage(pHImage, [&](HNImageFile* pHImageFile) {
    return OpenFileFromMemory(hImageFormat, buffer, bufferSize, pHImageFile);
  });
}

NResult NImageFormatLoadImageFromStream(HNImageFormat hImageFormat, HNStream hStream,
                                        HNImage* pHImage) {
  NErrorReset();
  return LoadFirstImage(pHImage, [&](HNImageFile* pHImageFile) {
    // NFalse keeps the stream the caller's: freeing the temporary image file neither closes nor
    // frees it. It is not moved back either, so its position afterwards is wherever the codec
    // stopped reading.
    return OpenFileFromStream(hImageFormat, hStream, NFalse, pHImageFile);
  });
}
