// The JPEG and lossless JPEG file, memory and stream exports.
#include "Jpeg.h"
#include "formats/jpeg/JpegCodec.h"

using nraster::JpegReadImage;
using nraster::JpegSaveOptions;
using nraster::kJpegWriter;
using nraster::kLosslessJpegSaveOptions;
namespace codec = nraster::codec;

namespace {

// Takes the quality as given; the range of 1 to 100 is checked later, by the codec's routines.
JpegSaveOptions LossyOptionsOf(NInt quality) { return {NFalse, quality}; }

}  // namespace

// The four load exports share JpegReadImage and differ only in the helper that supplies the bytes.
// Lossless files need no load exports of their own, since that routine reads their frames too.
NResult JpegLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(JpegReadImage, szFileName, pHImage);
}

NResult JpegLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(JpegReadImage, szFileName, pHImage);
}

NResult JpegLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(JpegReadImage, pBuffer, bufferSize, pHImage);
}

// Decoding begins at the stream's current position, not at its start.
NResult JpegLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(JpegReadImage, hStream, pHImage);
}

// The lossy and lossless saves go through the same kJpegWriter; the lossless field of the options
// alone selects the encoder. A quality of 90 here becomes the options {NFalse, 90}.
NResult JpegSaveImageToFileA(HNImage hImage, NInt quality, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kJpegWriter, hImage, szFileName, LossyOptionsOf(quality));
}

NResult JpegSaveImageToFileW(HNImage hImage, NInt quality, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kJpegWriter, hImage, szFileName, LossyOptionsOf(quality));
}

NResult JpegSaveImageToMemory(HNImage hImage, NInt quality, void** ppBuffer,
                              NSizeType* pBufferSize) {
  return codec::SaveImageToMemory(kJpegWriter, hImage, ppBuffer, pBufferSize,
                                  LossyOptionsOf(quality));
}

NResult JpegSaveImageToStream(HNImage hImage, NInt quality, HNStream hStream) {
  return codec::SaveImageToStream(kJpegWriter, hImage, hStream, LossyOptionsOf(quality));
}

// Takes no quality, yet the constant carries 75, because the options check tests the range on the
// lossless path as well; a 0 there would be refused.
NResult LosslessJpegSaveImageToFileA(HNImage hImage, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kJpegWriter, hImage, szFileName, kLosslessJpegSaveOptions);
}

NResult LosslessJpegSaveImageToFileW(HNImage hImage, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kJpegWriter, hImage, szFileName, kLosslessJpegSaveOptions);
}

NResult LosslessJpegSaveImageToMemory(HNImage hImage, void** ppBuffer, NSizeType* pBufferSize) {
  return codec::SaveImageToMemory(kJpegWriter, hImage, ppBuffer, pBufferSize,
                                  kLosslessJpegSaveOptions);
}

// Writing begins at the stream's current position, with the same fixed options as the other
// lossless saves.
NResult LosslessJpegSaveImageToStream(HNImage hImage, HNStream hStream) {
  return codec::SaveImageToStream(kJpegWriter, hImage, hStream, kLosslessJpegSaveOptions);
}
