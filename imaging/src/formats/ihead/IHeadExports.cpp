// The NIST IHead file, memory and stream exports.
#include "IHead.h"
#include "formats/ihead/IHeadCodec.h"

using nraster::IHeadReadImage;
using nraster::kIHeadWriter;
namespace codec = nraster::codec;

// Only the source differs between the load exports; IHeadReadImage does the decoding for all of
// them.
NResult IHeadLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(IHeadReadImage, szFileName, pHImage);
}

NResult IHeadLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(IHeadReadImage, szFileName, pHImage);
}

// A buffer under 296 bytes cannot hold the header, so the read fails before any image is created.
NResult IHeadLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(IHeadReadImage, pBuffer, bufferSize, pHImage);
}

NResult IHeadLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(IHeadReadImage, hStream, pHImage);
}

// The default options carry compression 0, the only value the writer's check accepts, so a refusal
// by that check comes from the image itself.
NResult IHeadSaveImageToFileA(HNImage hImage, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kIHeadWriter, hImage, szFileName,
                                 nraster::kIHeadDefaultSaveOptions);
}

NResult IHeadSaveImageToFileW(HNImage hImage, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kIHeadWriter, hImage, szFileName,
                                 nraster::kIHeadDefaultSaveOptions);
}

// The encoded form is 296 header bytes plus one byte per pixel: a 100 by 50 image gives 5296
// bytes.
NResult IHeadSaveImageToMemory(HNImage hImage, void** ppBuffer, NSizeType* pBufferSize) {
  return codec::SaveImageToMemory(kIHeadWriter, hImage, ppBuffer, pBufferSize,
                                  nraster::kIHeadDefaultSaveOptions);
}

// IHeadWriteImage writes forward from the current position, header first and then row by row.
NResult IHeadSaveImageToStream(HNImage hImage, HNStream hStream) {
  return codec::SaveImageToStream(kIHeadWriter, hImage, hStream,
                                  nraster::kIHeadDefaultSaveOptions);
}
