// The WSQ file, memory and stream exports.
#include "Wsq.h"
#include "formats/wsq/WsqCodec.h"

using nraster::kWsqWriter;
using nraster::WsqReadImage;
using nraster::WsqSaveOptions;
namespace codec = nraster::codec;

// The four load exports share one reader, WsqReadImage, and differ just in which codec helper
// supplies the bytes to it.
NResult WsqLoadImageFromFileA(const NAChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileA(WsqReadImage, szFileName, pHImage);
}

NResult WsqLoadImageFromFileW(const NWChar* szFileName, HNImage* pHImage) {
  return codec::LoadImageFromFileW(WsqReadImage, szFileName, pHImage);
}

NResult WsqLoadImageFromMemory(const void* pBuffer, NSizeType bufferSize, HNImage* pHImage) {
  return codec::LoadImageFromMemory(WsqReadImage, pBuffer, bufferSize, pHImage);
}

NResult WsqLoadImageFromStream(HNStream hStream, HNImage* pHImage) {
  return codec::LoadImageFromStream(WsqReadImage, hStream, pHImage);
}

// The bit rate travels inside WsqSaveOptions, so the helper's argument order differs from the
// export's: file name first, then options.
NResult WsqSaveImageToFileA(HNImage hImage, float bitRate, const NAChar* szFileName) {
  return codec::SaveImageToFileA(kWsqWriter, hImage, szFileName, WsqSaveOptions{bitRate});
}

NResult WsqSaveImageToFileW(HNImage hImage, float bitRate, const NWChar* szFileName) {
  return codec::SaveImageToFileW(kWsqWriter, hImage, szFileName, WsqSaveOptions{bitRate});
}

// The encoder's own block goes to the caller, without a memory stream.
NResult WsqSaveImageToMemory(HNImage hImage, float bitRate, void** ppBuffer,
                             NSizeType* pBufferSize) {
  // This export does not go through a codec save helper as the other saves do, so it resets the
  // error state and checks its pointers itself.
  NErrorReset();
  // Both outputs are needed: the block is of no use to the caller without its size.
  if (ppBuffer == nullptr || pBufferSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  const WsqSaveOptions options{bitRate};
  // Validation comes before the encode and gets the same options object, so both steps judge the
  // same bit rate.
  N_CHECK(nraster::WsqValidateForSave(hImage, options));
  N_CHECK(nraster::WsqEncodeToBuffer(hImage, options, ppBuffer, pBufferSize));
  return N_OK;
}

NResult WsqSaveImageToStream(HNImage hImage, float bitRate, HNStream hStream) {
  return codec::SaveImageToStream(kWsqWriter, hImage, hStream, WsqSaveOptions{bitRate});
}
