// The bodies of the match details exports (Free, Serialize,
// SerializeToStream, Deserialize, DeserializeFromStream), the same for
// every details type.
#pragma once

#include <cstdint>

#include "NMemory.h"
#include "NMemoryStream.h"
#include "details/DetailsRecords.h"
#include "details/StoredForms.h"

namespace nmatch {

// The stored form in a new block of the core's allocator.
template <typename Details>
NResult StoreForm(const Details& details, void** ppBlock, NSizeType* pSize) {
  FormSink measure;
  N_CHECK(WriteForm(measure, details));
  if (measure.Size() > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW);
  const auto size = static_cast<NSizeType>(measure.Size());
  void* block = nullptr;
  N_CHECK(NAlloc(size, &block));
  nbase::ByteWriter writer(block, size);
  FormSink sink(writer);
  const NResult result = WriteForm(sink, details);
  if (NFailed(result)) {
    NFree(block);
    return nbase::PassUp(result);
  }
  *ppBlock = block;
  *pSize = size;
  return N_OK;
}

// A new record from the stored form at the stream's position; the stream is
// left after it. *ppDetails is set only on success.
template <typename Details>
NResult LoadForm(HNStream hStream, Details** ppDetails) {
  HNBinaryReader hReader = nullptr;
  N_CHECK(NBinaryReaderCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hReader));
  FormSource source(hReader);
  Details* pDetails = nullptr;
  const NResult result = ReadForm(source, &pDetails);
  NObjectFree(hReader);
  N_CHECK(result);
  *ppDetails = pDetails;
  return N_OK;
}

template <typename Details>
NResult ExportSerialize(const Details* pDetails, void** ppBuffer, NSizeType* pSize) {
  NErrorReset();
  N_CHECK_NOT_NULL(pDetails);
  N_CHECK_NOT_NULL(ppBuffer);
  N_CHECK_NOT_NULL(pSize);
  N_CHECK(StoreForm(*pDetails, ppBuffer, pSize));
  return N_OK;
}

template <typename Details>
NResult ExportSerializeToStream(const Details* pDetails, HNStream hStream) {
  NErrorReset();
  N_CHECK_NOT_NULL(pDetails);
  N_CHECK_NOT_NULL(hStream);
  void* block = nullptr;
  NSizeType size = 0;
  N_CHECK(StoreForm(*pDetails, &block, &size));
  const NResult result = NStreamWrite(hStream, block, size);
  NFree(block);
  N_CHECK(result);
  return N_OK;
}

template <typename Details>
NResult ExportDeserializeFromStream(HNStream hStream, Details** ppDetails) {
  NErrorReset();
  N_CHECK_NOT_NULL(hStream);
  N_CHECK_NOT_NULL(ppDetails);
  N_CHECK(LoadForm(hStream, ppDetails));
  return N_OK;
}

template <typename Details>
NResult ExportDeserialize(const void* pBuffer, NSizeType bufferSize, Details** ppDetails) {
  NErrorReset();
  N_CHECK_NOT_NULL(ppDetails);
  HNStream hStream = nullptr;
  N_CHECK(NMemoryStreamCreateFromBufferForRead(pBuffer, bufferSize, &hStream));
  const NResult result = LoadForm(hStream, ppDetails);
  NObjectFree(hStream);
  N_CHECK(result);
  return N_OK;
}

}  // namespace nmatch
