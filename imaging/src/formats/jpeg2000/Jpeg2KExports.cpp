// The JPEG 2000 file, memory and stream exports. Every save first fills the
// parameters from its profile, which may refuse the image, then runs the
// save check before it creates anything.
#include "Jpeg2K.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"

using nraster::Jpeg2KReadImage;
using nraster::Jpeg2KSaveParams;
using nraster::kJpeg2KWriter;
namespace codec = nraster::codec;

namespace {

// The lookup checks the handle for null and for its type, so the saves below pass hImage on
// unchecked. The reset stays ahead of it because a refused profile is reported with its own
// message, which a later reset could disturb.
NResult ParamsOfProfile(HNImage hImage, NInt profile, Jpeg2KSaveParams* pParams) {
  NErrorReset();
  N_CHECK(nraster::Jpeg2KGetProfileParams(hImage, pParams, profile));
  return N_OK;
}

// The default profile with its one layer at the caller's ratio.
NResult ParamsOfRatio(HNImage hImage, float ratio, Jpeg2KSaveParams* pParams) {
  N_CHECK(ParamsOfProfile(hImage, nraster::kJpeg2KProfileDefault, pParams));
  // With one layer, only rates[0] counts: the save check and the encoder setup both stop at
  // layerCount, so whatever the default profile left in later entries is ignored.
  pParams->layerCount = 1;
  // The ratio is stored unchecked. Jpeg2KCheckCanSave, the check held in kJpeg2KWriter, refuses
  // negative, infinite and NaN values, while 0 means no limit on the size. For 8-bit gray, a ratio
  // of 10 aims at 8 / 10 = 0.8 bits per pixel.
  pParams->rates[0] = ratio;
  return N_OK;
}

}  // namespace

NResult Jpeg2KLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(Jpeg2KReadImage, szFileName, pHImage);
}

NResult Jpeg2KLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(Jpeg2KReadImage, szFileName, pHImage);
}

// Jpeg2KReadImage finds a memory stream over the caller's bytes here and decodes them in place, so
// the buffer has to stay valid until the call returns.
NResult Jpeg2KLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(Jpeg2KReadImage, pBuffer, bufferSize, pHImage);
}

// A stream other than a memory stream is read from its current position to its end in one block,
// and a read that comes up short fails with N_E_IO.
NResult Jpeg2KLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(Jpeg2KReadImage, hStream, pHImage);
}

NResult Jpeg2KSaveImageToFileA(HNImage hImage, float ratio, const NAChar* szFileName) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfRatio(hImage, ratio, &params));
  return codec::SaveImageToFileA(kJpeg2KWriter, hImage, szFileName, params);
}

NResult Jpeg2KSaveImageToFileW(HNImage hImage, float ratio, const NWChar* szFileName) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfRatio(hImage, ratio, &params));
  return codec::SaveImageToFileW(kJpeg2KWriter, hImage, szFileName, params);
}

NResult Jpeg2KSaveImageToMemory(HNImage hImage, float ratio, void** ppBuffer,
                                NSizeType* pBufferSize) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfRatio(hImage, ratio, &params));
  return codec::SaveImageToMemory(kJpeg2KWriter, hImage, ppBuffer, pBufferSize, params);
}

NResult Jpeg2KSaveImageToStream(HNImage hImage, float ratio, HNStream hStream) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfRatio(hImage, ratio, &params));
  return codec::SaveImageToStream(kJpeg2KWriter, hImage, hStream, params);
}

// A profile that refuses the pixel format returns before the file helper is called, so no file is
// touched in that case.
NResult Jpeg2KSaveImageToFileWithProfileA(HNImage hImage, NInt profile, const NAChar* szFileName) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfProfile(hImage, profile, &params));
  return codec::SaveImageToFileA(kJpeg2KWriter, hImage, szFileName, params);
}

NResult Jpeg2KSaveImageToFileWithProfileW(HNImage hImage, NInt profile, const NWChar* szFileName) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfProfile(hImage, profile, &params));
  return codec::SaveImageToFileW(kJpeg2KWriter, hImage, szFileName, params);
}

NResult Jpeg2KSaveImageToMemoryWithProfile(HNImage hImage, NInt profile, void** ppBuffer,
                                           NSizeType* pBufferSize) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfProfile(hImage, profile, &params));
  return codec::SaveImageToMemory(kJpeg2KWriter, hImage, ppBuffer, pBufferSize, params);
}

// The writer encodes into memory first, so a failure while coding leaves hStream without a partial
// image.
NResult Jpeg2KSaveImageToStreamWithProfile(HNImage hImage, NInt profile, HNStream hStream) {
  Jpeg2KSaveParams params;
  N_CHECK(ParamsOfProfile(hImage, profile, &params));
  return codec::SaveImageToStream(kJpeg2KWriter, hImage, hStream, params);
}
