// The PNG file, memory and stream exports.
#include "Png.h"
#include "formats/png/PngCodec.h"

using nraster::kPngWriter;
using nraster::PngReadImage;
using nraster::PngSaveOptions;
namespace codec = nraster::codec;

namespace {

// Interlacing is always off in the exports.
PngSaveOptions OptionsOf(NInt compressionLevel) { return {NFalse, compressionLevel}; }

}  // namespace

// The load exports pass the same decoder, PngReadImage, and differ in the codec helper that
// supplies its stream.
NResult PngLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(PngReadImage, szFileName, pHImage);
}

NResult PngLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(PngReadImage, szFileName, pHImage);
}

NResult PngLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(PngReadImage, pBuffer, bufferSize, pHImage);
}

// Decoding starts at the stream's current position, not at its beginning.
NResult PngLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(PngReadImage, hStream, pHImage);
}

// The level is not checked here; a refused one shows up as a failed save. The codec helper takes
// the file name before the options, while this export takes the level first.
NResult PngSaveImageToFileA(HNImage hImage, NInt compressionLevel, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kPngWriter, hImage, szFileName, OptionsOf(compressionLevel));
}

NResult PngSaveImageToFileW(HNImage hImage, NInt compressionLevel, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kPngWriter, hImage, szFileName, OptionsOf(compressionLevel));
}

// kPngWriter pairs PngCheckCanSave with PngWriteImage, so the save exports share one check and one
// encoder.
NResult PngSaveImageToMemory(HNImage hImage, NInt compressionLevel, void** ppBuffer,
                             NSizeType* pBufferSize) {
  return codec::SaveImageToMemory(kPngWriter, hImage, ppBuffer, pBufferSize,
                                  OptionsOf(compressionLevel));
}

// The caller picks the level here, whereas the format callbacks fix it at 6.
NResult PngSaveImageToStream(HNImage hImage, NInt compressionLevel, HNStream hStream) {
  return codec::SaveImageToStream(kPngWriter, hImage, hStream, OptionsOf(compressionLevel));
}
