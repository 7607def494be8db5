// Reading WSQ images: the whole file in one buffer, decoded into pixels
// that the new image takes over.
#include "rasterlib/ImageLayout.h"
#include "NMemory.h"
#include "nbase/NMemoryStreamFields.h"
#include "formats/ReaderFailures.h"
#include "formats/wsq/WsqCodec.h"
#include "formats/wsq/WsqDecoder.h"
#include "formats/wsq/WsqFormat.h"
#include "image/ScopedBlock.h"

namespace nraster {

namespace {

// The start-of-image marker every WSQ file begins with, in its byte order.
constexpr NByte kSignature[] = {kWsqStartOfImage >> 8, kWsqStartOfImage & 0xFF};

}  // namespace

NResult WsqReadImageFromBuffer(const void* buffer, NSizeType length, HNImage* pHImage) {
  if ((buffer == nullptr && length != 0) || pHImage == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL);
  }
  WsqDecodedImage decoded;
  if (WsqDecodeFromMemory(static_cast<const NByte*>(buffer), length, decoded) != CoderStatus::kOk) {
    const NWChar* fault =
        SignatureFault({static_cast<const NByte*>(buffer), length}, kSignature, texts::kWsq);
    return nbase::Fail(N_E_FORMAT, fault != nullptr ? fault : texts::kWsqDamaged);
  }
  const float resolution = decoded.ppi >= 0 ? static_cast<float>(decoded.ppi) : 0.0f;
  const auto width = static_cast<NUInt>(decoded.width);
  const NResult created =
      NImageCreateWrapper(NPF_GRAY8, width, static_cast<NUInt>(decoded.height), width, resolution,
                          resolution, decoded.pixels, NTrue, pHImage);
  if (NFailed(created)) {
    NFree(decoded.pixels);
    return nbase::PassUp(created);
  }
  return N_OK;
}

NResult WsqReadImage(HNStream hStream, HNImage* pHImage) {
  if (hStream == nullptr || pHImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  // A memory stream's block is read in place through its public fields:
  // the stream over the caller's bytes that a load from memory makes does
  // not hand its block out.
  if (NTypeIsInstanceOfTypeInternal(NMemoryStreamTypeOf(), hStream)) {
    const auto& memory = *reinterpret_cast<const NMemoryStreamFields*>(hStream);
    N_CHECK(
        WsqReadImageFromBuffer(memory.buffer.Data, static_cast<NSizeType>(memory.length), pHImage));
    return N_OK;
  }
  NLong length = 0;
  N_CHECK(NStreamGetLength(hStream, &length));
  ScopedBlock file;
  N_CHECK(file.Allocate(static_cast<NULong>(length)));
  size_t read = 0;
  N_CHECK(NStreamRead(hStream, file.get(), static_cast<size_t>(length), &read));
  if (read < static_cast<size_t>(length)) return nbase::Fail(N_E_IO);
  N_CHECK(WsqReadImageFromBuffer(file.get(), static_cast<NSizeType>(length), pHImage));
  return N_OK;
}

}  // namespace nraster
