// Writing fixed-size values to a stream, encoded in the writer's byte order.
#include "streams/BinaryStream.h"
#include "streams/ByteOrder.h"
#include "nbase/NObjectHelpers.h"

namespace {

constinit const NType kBinaryWriterType = {
    .name = u"NBinaryWriter",
    .parentTypeOf = NObjectTypeOf,
    .instanceSize = sizeof(nbase::NBinaryStreamFields),
    .dispose = nbase::DisposeBinaryStream,
};

HNStream StreamOf(HNBinaryWriter hWriter) { return nbase::BinaryStreamOf(hWriter)->stream; }

// A byte or an 8-bit character, through the stream's byte write.
template <typename T>
NResult WriteByteAs(HNBinaryWriter hWriter, T value) {
  N_CHECK_HANDLE(hWriter, &kBinaryWriterType);
  // The cast keeps the bit pattern, so a negative NAChar such as -1 goes out as the byte 0xFF.
  N_CHECK(NStreamWriteByte(StreamOf(hWriter), static_cast<NByte>(value)));
  return N_OK;
}

// Encodes into a local array and hands it to the stream in one write. The NInt 258 (0x00000102)
// goes out as 00 00 01 02 in big-endian order and as 02 01 00 00 in little-endian.
template <typename T>
NResult WriteValue(HNBinaryWriter hWriter, T value) {
  N_CHECK_HANDLE(hWriter, &kBinaryWriterType);
  const nbase::ValueBytes<T> bytes = nbase::EncodeValue(value, nbase::IsBigEndian(hWriter));
  N_CHECK(NStreamWrite(StreamOf(hWriter), bytes.data(), bytes.size()));
  return N_OK;
}

// The bytes go out as they lie in memory, whatever the writer's byte order, and no count is stored
// with them: whoever reads them back must know how many there are.
NResult WriteArray(HNBinaryWriter hWriter, const void* pBuffer, size_t count) {
  N_CHECK_HANDLE(hWriter, &kBinaryWriterType);
  N_CHECK(NStreamWrite(StreamOf(hWriter), pBuffer, count));
  return N_OK;
}

}  // namespace

HNType NBinaryWriterTypeOf(void) { return &kBinaryWriterType; }

NResult NBinaryWriterCreate(HNStream hStream, NBool ownsStream, NInt byteOrder,
                            HNBinaryWriter* pHWriter) {
  // Runs before the null checks so that a refused stream also leaves the caller with a null
  // handle; CreateBinaryStream sets it only on success.
  if (pHWriter != nullptr) *pHWriter = nullptr;
  N_CHECK_NOT_NULL(hStream);
  N_CHECK_NOT_NULL(pHWriter);
  N_CHECK(nbase::CreateBinaryStream(&kBinaryWriterType, hStream, ownsStream, byteOrder,
                                    NStreamCanWrite,
                                    u"The specified stream is closed or does not support writing",
                                    pHWriter));
  return N_OK;
}

// Hands out the stored handle itself; whether the writer frees the stream on dispose stays as
// chosen at creation.
NResult NBinaryWriterGetBaseStream(HNBinaryWriter hWriter, HNStream* phStream) {
  N_CHECK_HANDLE(hWriter, &kBinaryWriterType);
  N_CHECK_NOT_NULL(phStream);
  *phStream = StreamOf(hWriter);
  return N_OK;
}

NResult NBinaryWriterWriteByte(HNBinaryWriter hWriter, NByte value) {
  return WriteByteAs(hWriter, value);
}

NResult NBinaryWriterWriteCharA(HNBinaryWriter hWriter, NAChar ch) {
  return WriteByteAs(hWriter, ch);
}

NResult NBinaryWriterWriteBytes(HNBinaryWriter hWriter, const void* pBuffer, size_t count) {
  return WriteArray(hWriter, pBuffer, count);
}

NResult NBinaryWriterWriteCharsA(HNBinaryWriter hWriter, const NAChar* pChars, size_t count) {
  return WriteArray(hWriter, pChars, count);
}

NResult NBinaryWriterWriteInt16(HNBinaryWriter hWriter, NShort value) {
  return WriteValue(hWriter, value);
}

NResult NBinaryWriterWriteUInt16(HNBinaryWriter hWriter, NUShort value) {
  return WriteValue(hWriter, value);
}

NResult NBinaryWriterWriteInt32(HNBinaryWriter hWriter, NInt value) {
  return WriteValue(hWriter, value);
}

NResult NBinaryWriterWriteUInt32(HNBinaryWriter hWriter, NUInt value) {
  return WriteValue(hWriter, value);
}

// The bits of the double are sent without numeric conversion: 1.0, which is 0x3FF0000000000000,
// starts with 3F F0 in big-endian order and ends with F0 3F in little-endian.
NResult NBinaryWriterWriteDouble(HNBinaryWriter hWriter, double value) {
  return WriteValue(hWriter, value);
}
