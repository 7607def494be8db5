// Reading fixed-size values from a stream. Every value is read whole or the
// read fails with -15; the bytes are decoded in the reader's byte order.
#include "streams/BinaryStream.h"
#include "streams/ByteOrder.h"
#include "nbase/NObjectHelpers.h"

namespace {

// The address of this one descriptor is both given to CreateBinaryStream and used by the handle
// checks below, so creation and checks must keep naming the same object.
constinit const NType kBinaryReaderType = {
    .name = u"NBinaryReader",
    .parentTypeOf = NObjectTypeOf,
    .instanceSize = sizeof(nbase::NBinaryStreamFields),
    .dispose = nbase::DisposeBinaryStream,
};

HNStream StreamOf(HNBinaryReader hReader) { return nbase::BinaryStreamOf(hReader)->stream; }

// Makes a single NStreamRead call and takes a count short of the request as the end of the stream;
// it neither asks again nor moves back. With 2 bytes left, a 4-byte read fails and the stream
// stays where that read left it.
NResult ReadExactly(HNBinaryReader hReader, void* pBuffer, size_t count) {
  size_t countRead = 0;
  N_CHECK(NStreamRead(StreamOf(hReader), pBuffer, count, &countRead));
  if (countRead != count) return nbase::Fail(N_E_END_OF_STREAM);
  return N_OK;
}

// A byte or an 8-bit character, through the stream's byte read.
template <typename T>
NResult ReadByteAs(HNBinaryReader hReader, T* pValue) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK_NOT_NULL(pValue);
  NInt value = -1;
  N_CHECK(NStreamReadByte(StreamOf(hReader), &value));
  // The stream's byte read reports the end as a negative number in a type wider than a byte, so a
  // data byte of 0xFF arrives as 255 and is not taken for the end.
  if (value < 0) return nbase::Fail(N_E_END_OF_STREAM);
  *pValue = static_cast<T>(value);
  return N_OK;
}

// Reads into a local array of sizeof(T) bytes, so the caller's variable is written only after a
// whole read. The bytes 01 02 read as NUShort give 0x0102 = 258 in big-endian order and 0x0201 =
// 513 in little-endian.
template <typename T>
NResult ReadValue(HNBinaryReader hReader, T* pValue) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK_NOT_NULL(pValue);
  nbase::ValueBytes<T> bytes;
  N_CHECK(ReadExactly(hReader, bytes.data(), bytes.size()));
  *pValue = nbase::DecodeValue<T>(bytes, nbase::IsBigEndian(hReader));
  return N_OK;
}

// Puts the bytes straight into the caller's buffer without decoding, so the byte order plays no
// part, and a failed short read can leave the start of the buffer overwritten.
NResult ReadArray(HNBinaryReader hReader, void* pBuffer, size_t count) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK(ReadExactly(hReader, pBuffer, count));
  return N_OK;
}

}  // namespace

HNType NBinaryReaderTypeOf(void) { return &kBinaryReaderType; }

NResult NBinaryReaderCreate(HNStream hStream, NBool ownsStream, NInt byteOrder,
                            HNBinaryReader* pHReader) {
  // Cleared before the checks, so the caller's handle is null after a failure below.
  if (pHReader != nullptr) *pHReader = nullptr;
  N_CHECK_NOT_NULL(hStream);
  N_CHECK_NOT_NULL(pHReader);
  N_CHECK(nbase::CreateBinaryStream(&kBinaryReaderType, hStream, ownsStream, byteOrder,
                                    NStreamCanRead,
                                    u"The specified stream is closed or does not support reading",
                                    pHReader));
  return N_OK;
}

NResult NBinaryReaderGetBaseStream(HNBinaryReader hReader, HNStream* phStream) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK_NOT_NULL(phStream);
  *phStream = StreamOf(hReader);
  return N_OK;
}

NResult NBinaryReaderGetByteOrder(HNBinaryReader hReader, NInt* pValue) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK_NOT_NULL(pValue);
  *pValue = nbase::BinaryStreamOf(hReader)->byteOrder;
  return N_OK;
}

// The reader holds back no bytes of its own, so the stream's position is also the reader's.
NResult NBinaryReaderGetPosition(HNBinaryReader hReader, NLong* pPosition) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK(NStreamGetPosition(StreamOf(hReader), pPosition));
  return N_OK;
}

NResult NBinaryReaderSetPosition(HNBinaryReader hReader, NLong position) {
  N_CHECK_HANDLE(hReader, &kBinaryReaderType);
  N_CHECK(NStreamSetPosition(StreamOf(hReader), position));
  return N_OK;
}

NResult NBinaryReaderReadByte(HNBinaryReader hReader, NByte* pValue) {
  return ReadByteAs(hReader, pValue);
}

NResult NBinaryReaderReadCharA(HNBinaryReader hReader, NAChar* pValue) {
  return ReadByteAs(hReader, pValue);
}

NResult NBinaryReaderReadBytes(HNBinaryReader hReader, void* pBuffer, size_t count) {
  return ReadArray(hReader, pBuffer, count);
}

// Adds no terminator after the count characters.
NResult NBinaryReaderReadCharsA(HNBinaryReader hReader, NAChar* pChars, size_t count) {
  return ReadArray(hReader, pChars, count);
}

NResult NBinaryReaderReadInt16(HNBinaryReader hReader, NShort* pValue) {
  return ReadValue(hReader, pValue);
}

NResult NBinaryReaderReadUInt16(HNBinaryReader hReader, NUShort* pValue) {
  return ReadValue(hReader, pValue);
}

NResult NBinaryReaderReadInt32(HNBinaryReader hReader, NInt* pValue) {
  return ReadValue(hReader, pValue);
}

NResult NBinaryReaderReadUInt32(HNBinaryReader hReader, NUInt* pValue) {
  return ReadValue(hReader, pValue);
}

NResult NBinaryReaderReadDouble(HNBinaryReader hReader, double* pValue) {
  return ReadValue(hReader, pValue);
}
