// The BMP file, memory and stream exports.
#include "Bmp.h"
#include "formats/bmp/BmpCodec.h"
#include "formats/bmp/BmpFile.h"

namespace nraster::bmp {
namespace {

// Tests the very mode that WriteFile will use, since both take it from BmpGetDefaultFileSaveMode.
// NFalse limits the test to modes that files hold.
NResult CanWriteFile(HNImage hImage, const NoOptions& /*options*/, NBool* pValue) {
  BmpSaveMode mode = {};
  N_CHECK(BmpGetDefaultFileSaveMode(hImage, &mode));
  N_CHECK(BmpCheckSaveMode(NFalse, hImage, &mode, pValue));
  return N_OK;
}

// Works the mode out again, because nothing is carried over from CanWriteFile.
NResult WriteFile(HNImage hImage, const NoOptions& /*options*/, HNStream hStream) {
  BmpSaveMode mode = {};
  N_CHECK(BmpGetDefaultFileSaveMode(hImage, &mode));
  N_CHECK(BmpWriteImage(hImage, mode, hStream));
  return N_OK;
}

}  // namespace

// Pairs the test with the writer for all the save exports below, so every destination gets the
// same mode and the same bytes.
const ImageWriter<NoOptions> kFileWriter = {CanWriteFile, WriteFile};

}  // namespace nraster::bmp

using nraster::bmp::kFileWriter;
namespace codec = nraster::codec;

// The load exports differ only in where the data comes from; each hands BmpReadImage to the shared
// helper for its source.
NResult BmpLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(BmpReadImage, szFileName, pHImage);
}

NResult BmpLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(BmpReadImage, szFileName, pHImage);
}

NResult BmpLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(BmpReadImage, pBuffer, bufferSize, pHImage);
}

NResult BmpLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(BmpReadImage, hStream, pHImage);
}

// The save exports likewise differ only in the destination, and a change to what is written
// belongs in WriteFile, not here.
NResult BmpSaveImageToFileA(HNImage hImage, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kFileWriter, hImage, szFileName);
}

NResult BmpSaveImageToFileW(HNImage hImage, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kFileWriter, hImage, szFileName);
}

NResult BmpSaveImageToMemory(HNImage hImage, void** ppBuffer, NSizeType* pBufferSize) {
  return codec::SaveImageToMemory(kFileWriter, hImage, ppBuffer, pBufferSize);
}

NResult BmpSaveImageToStream(HNImage hImage, HNStream hStream) {
  return codec::SaveImageToStream(kFileWriter, hImage, hStream);
}
