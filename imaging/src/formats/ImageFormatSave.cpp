// Saving images through a format: the can-save tests and the saves to a
// file, to memory and to a stream.
#include "nbase/NObjectHelpers.h"
#include "formats/CodecEntryPoints.h"
#include "formats/FileNameMatching.h"
#include "formats/ImageEncoding.h"
#include "formats/ImageFormatObject.h"
#include "formats/WideText.h"

namespace {

using nraster::NImageFormatObject;

// The codec's answer for one image; a refusal gives -10. A codec without a
// test leaves the answer to its writer.
NResult CheckCodecAccepts(const NImageFormatObject& format, HNImage hImage,
                          const NWChar* extension) {
  if (format.callbacks.canSaveImage == nullptr) return N_OK;
  NBool canSave = NFalse;
  // If the test itself fails, its own error is returned; only a test that succeeds and says no
  // becomes N_E_ARGUMENT below.
  N_CHECK(format.callbacks.canSaveImage(hImage, extension, &canSave));
  if (!canSave) return nbase::Fail(N_E_ARGUMENT);
  return N_OK;
}

// Keeps a reference and bare pointers, not copies, so the format, the extension text and the image
// must outlive it. The SaveTo templates below meet this by using it within a single call.
class OneImageEncoder final : public nraster::ImageEncoder {
 public:
  OneImageEncoder(const NImageFormatObject& format, const NWChar* extension, HNImage hImage)
      : format_(format), extension_(extension), image_(hImage) {}

  NResult Check() const override {
    // The ability comes first, so a format that cannot write is refused whatever the image is.
    // CheckIsImage must come before the codec's test, which is handed the image.
    if (!nraster::CanWrite(format_)) return nbase::Fail(N_E_NOT_SUPPORTED);
    N_CHECK(nraster::CheckIsImage(image_));
    N_CHECK(CheckCodecAccepts(format_, image_, extension_));
    return N_OK;
  }

  NResult Encode(HNStream hStream) const override {
    const nraster::ImageFormatCallbacks& callbacks = format_.callbacks;
    // Prefers the single-image callback. Without one, the image goes to saveImages as an array of
    // one, for which the address of image_ serves, so no separate array is needed.
    if (callbacks.saveImage != nullptr) {
      N_CHECK(callbacks.saveImage(image_, extension_, hStream));
    } else {
      N_CHECK(callbacks.saveImages(1, &image_, extension_, hStream));
    }
    return N_OK;
  }

 private:
  const NImageFormatObject& format_;
  const NWChar* extension_;
  HNImage image_;
};

// The caller's array is used in place and must stay unchanged until the save ends, because Check
// and Encode each read it.
class SeveralImagesEncoder final : public nraster::ImageEncoder {
 public:
  SeveralImagesEncoder(const NImageFormatObject& format, const NWChar* extension, NInt imageCount,
                       const HNImage* arhImages)
      : format_(format), extension_(extension), count_(imageCount), images_(arhImages) {}

  NResult Check() const override {
    // The count is tested before the array, so a count of 0 with a NULL array is reported as out
    // of range.
    if (count_ <= 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    if (images_ == nullptr) {
      return nbase::Fail(N_E_ARGUMENT_NULL, u"arhImages is NULL", u"arhImages");
    }
    const nraster::ImageFormatCallbacks& callbacks = format_.callbacks;
    // One image can go through either callback; two or more need saveImages. With only saveImage
    // set, a count of 1 passes and a count of 2 is refused.
    if ((count_ != 1 || callbacks.saveImage == nullptr) && callbacks.saveImages == nullptr) {
      return nbase::Fail(N_E_NOT_SUPPORTED);
    }
    // The whole array is checked here, and the first bad image ends the loop with its error, so
    // one bad entry refuses the whole save.
    for (NInt i = 0; i < count_; ++i) {
      // A missing image is a bad entry of the array, not a missing argument.
      if (images_[i] == nullptr) return nbase::Fail(N_E_ARGUMENT);
      N_CHECK(nraster::CheckIsImage(images_[i]));
      N_CHECK(CheckCodecAccepts(format_, images_[i], extension_));
    }
    return N_OK;
  }

  NResult Encode(HNStream hStream) const override {
    const nraster::ImageFormatCallbacks& callbacks = format_.callbacks;
    // The preference is the reverse of OneImageEncoder's: saveImages is used even for a single
    // image. After a successful Check the other branch is reached only with a count of 1, so
    // images_[0] is the whole array.
    if (callbacks.saveImages != nullptr) {
      N_CHECK(callbacks.saveImages(count_, images_, extension_, hStream));
    } else {
      N_CHECK(callbacks.saveImage(images_[0], extension_, hStream));
    }
    return N_OK;
  }

 private:
  const NImageFormatObject& format_;
  const NWChar* extension_;
  NInt count_;
  const HNImage* images_;
};

// What the save callbacks are told of the file name: its ending, or NULL.
const NWChar* ExtensionOf(const NWChar* fileName) {
  // The result points into fileName itself, so the name must stay alive as long as an encoder
  // holds the extension.
  const auto extension = nraster::FileExtension(fileName);
  // The ending runs to the name's terminator.
  return extension ? extension->data() : nullptr;
}

// The trailing pack is whatever the encoder's constructor takes after the extension: hImage for
// OneImageEncoder, imageCount and arhImages for SeveralImagesEncoder. It stands last so that its
// types can be deduced.
template <typename Encoder, typename... Images>
NResult SaveToFileA(HNImageFormat hImageFormat, const NAChar* fileName, Images... images) {
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  // Declared before the encoder, and so destroyed after it, because the encoder's extension points
  // into this text. The wide copy serves only to find the extension; EncodeToFileA gets the
  // caller's own name.
  nraster::WideText wideName;
  N_CHECK(wideName.Convert(fileName));
  const Encoder encoder(nraster::FormatOf(hImageFormat), ExtensionOf(wideName.get()), images...);
  N_CHECK(nraster::EncodeToFileA(encoder, fileName));
  return N_OK;
}

template <typename Encoder, typename... Images>
NResult SaveToFileW(HNImageFormat hImageFormat, const NWChar* fileName, Images... images) {
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  // Needed before ExtensionOf looks at the name. The A form gets the same check from
  // WideText::Convert.
  N_CHECK_NOT_NULL(fileName);
  const Encoder encoder(nraster::FormatOf(hImageFormat), ExtensionOf(fileName), images...);
  N_CHECK(nraster::EncodeToFileW(encoder, fileName));
  return N_OK;
}

template <typename Encoder, typename... Images>
NResult SaveToMemory(HNImageFormat hImageFormat, void** pBuffer, NSizeType* pBufferSize,
                     Images... images) {
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  // A memory save has no file name, so the codec's test and its writer both get a NULL extension.
  // The stream save below does the same.
  const Encoder encoder(nraster::FormatOf(hImageFormat), nullptr, images...);
  N_CHECK(nraster::EncodeToMemory(encoder, pBuffer, pBufferSize));
  return N_OK;
}

template <typename Encoder, typename... Images>
NResult SaveToStream(HNImageFormat hImageFormat, HNStream hStream, Images... images) {
  N_CHECK_IMAGE_FORMAT(hImageFormat);
  const Encoder encoder(nraster::FormatOf(hImageFormat), nullptr, images...);
  N_CHECK(nraster::EncodeToStream(encoder, hStream));
  return N_OK;
}

}  // namespace

// The template argument chooses the encoder, and the image moves behind the destination to fit the
// helper's parameter order. The helpers do not call NErrorReset, so each export does it before
// anything can fail.
NResult NImageFormatSaveImageToFileA(HNImageFormat hImageFormat, HNImage hImage,
                                     const NAChar* fileName) {
  NErrorReset();
  return SaveToFileA<OneImageEncoder>(hImageFormat, fileName, hImage);
}

NResult NImageFormatSaveImageToFileW(HNImageFormat hImageFormat, HNImage hImage,
                                     const NWChar* fileName) {
  NErrorReset();
  return SaveToFileW<OneImageEncoder>(hImageFormat, fileName, hImage);
}

NResult NImageFormatSaveImageToMemory(HNImageFormat hImageFormat, HNImage hImage, void** pBuffer,
                                      NSizeType* pBufferSize) {
  NErrorReset();
  return SaveToMemory<OneImageEncoder>(hImageFormat, pBuffer, pBufferSize, hImage);
}

NResult NImageFormatSaveImageToStream(HNImageFormat hImageFormat, HNImage hImage,
                                      HNStream hStream) {
  NErrorReset();
  return SaveToStream<OneImageEncoder>(hImageFormat, hStream, hImage);
}

// The count and the array travel together as the pack and must keep this order to match
// SeveralImagesEncoder's constructor.
NResult NImageFormatSaveImagesToFileA(HNImageFormat hImageFormat, NInt imageCount,
                                      const HNImage* arhImages, const NAChar* fileName) {
  NErrorReset();
  return SaveToFileA<SeveralImagesEncoder>(hImageFormat, fileName, imageCount, arhImages);
}

NResult NImageFormatSaveImagesToFileW(HNImageFormat hImageFormat, NInt imageCount,
                                      const HNImage* arhImages, const NWChar* fileName) {
  NErrorReset();
  return SaveToFileW<SeveralImagesEncoder>(hImageFormat, fileName, imageCount, arhImages);
}

NResult NImageFormatSaveImagesToMemory(HNImageFormat hImageFormat, NInt imageCount,
                                       const HNImage* arhImages, void** pBuffer,
                                       NSizeType* pBufferSize) {
  NErrorReset();
  return SaveToMemory<SeveralImagesEncoder>(hImageFormat, pBuffer, pBufferSize, imageCount,
                                            arhImages);
}

NResult NImageFormatSaveImagesToStream(HNImageFormat hImageFormat, NInt imageCount,
                                       const HNImage* arhImages, HNStream hStream) {
  NErrorReset();
  return SaveToStream<SeveralImagesEncoder>(hImageFormat, hStream, imageCount, arhImages);
}
