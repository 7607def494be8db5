/*
 * Serves a caller's byte array as a readable stream, either forward only or seekable with a
 * running total of the bytes read. Both creators build the same object type; the second starts
 * from the first, then sets canSeek and attaches the counter. Reads advance one shared position,
 * which SetPosition can move. The array and the counter are borrowed and must outlive the stream.
 */
#include "imaging/formats/ForwardStream.h"

#include <algorithm>
#include <cstring>

#include "streams/StreamType.h"

namespace formatstest {
namespace {

struct ForwardStreamFields {
  NStreamFields stream;
  const codectest::Bytes* bytes;
  std::size_t position;
  // Null when nobody counts, which Read checks before adding.
  std::uint64_t* bytesRead;
};

ForwardStreamFields& FieldsOf(HNStream hStream) {
  return *reinterpret_cast<ForwardStreamFields*>(hStream);
}

NResult Read(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  ForwardStreamFields& fields = FieldsOf(hStream);
  // Cut to what is left: with 10 bytes and position 8, a request for 5 yields 2 and the next
  // yields 0, still with N_OK. The subtraction relies on the position never passing the size.
  const std::size_t countRead = std::min<std::size_t>(count, fields.bytes->size() - fields.position);
  std::memcpy(pBuffer, fields.bytes->data() + fields.position, countRead);
  fields.position += countRead;
  if (fields.bytesRead != nullptr) *fields.bytesRead += countRead;
  *pCountRead = countRead;
  return N_OK;
}

// Goes through Read, so single bytes also move the position and are counted; the end of the data
// gives -1 with N_OK.
NResult ReadByte(HNStream hStream, NInt* pValue) {
  NByte byte = 0;
  NSizeType countRead = 0;
  Read(hStream, &byte, 1, &countRead);
  *pValue = countRead == 1 ? byte : -1;
  return N_OK;
}

NResult GetLength(HNStream hStream, NLong* pValue) {
  *pValue = static_cast<NLong>(FieldsOf(hStream).bytes->size());
  return N_OK;
}

NResult GetPosition(HNStream hStream, NLong* pValue) {
  *pValue = static_cast<NLong>(FieldsOf(hStream).position);
  return N_OK;
}

NResult SetPosition(HNStream hStream, NLong value) {
  ForwardStreamFields& fields = FieldsOf(hStream);
  // Held to the size, which keeps the subtraction in Read from wrapping.
  fields.position = std::min(static_cast<std::size_t>(value), fields.bytes->size());
  return N_OK;
}

void Close(HNStream hStream) { FieldsOf(hStream).stream.isOpen = NFalse; }

void Dispose(HNObject hObject) { NObjectFreeInstance(hObject); }

constexpr nbase::NStreamType MakeForwardStreamType() {
  nbase::NStreamType type{};
  type.type.name = u"ForwardStream";
  type.type.parentTypeOf = NStreamTypeOf;
  type.type.instanceSize = sizeof(ForwardStreamFields);
  type.type.dispose = Dispose;
  type.operations.close = Close;
  type.operations.read = Read;
  type.operations.readByte = ReadByte;
  // Reached only through a stream that says it can seek.
  type.operations.getLength = GetLength;
  type.operations.getPosition = GetPosition;
  type.operations.setPosition = SetPosition;
  return type;
}

constinit const nbase::NStreamType kForwardStreamType = MakeForwardStreamType();

}  // namespace

HNStream CreateForwardStream(const codectest::Bytes& bytes) {
  HNObject object = nullptr;
  EXPECT_EQ(NObjectCreate(&kForwardStreamType.type, &object), N_OK);
  ForwardStreamFields& fields = FieldsOf(object);
  fields.stream.canRead = NTrue;
  fields.stream.isOpen = NTrue;
  fields.bytes = &bytes;
  fields.position = 0;
  fields.bytesRead = nullptr;
  return object;
}

// The total counts bytes delivered, not distinct ones: seeking back and reading again adds them
// again. It is not reset here, so the caller chooses the starting value.
HNStream CreateReadCountingStream(const codectest::Bytes& bytes, std::uint64_t& bytesRead) {
  HNStream stream = CreateForwardStream(bytes);
  ForwardStreamFields& fields = FieldsOf(stream);
  fields.stream.canSeek = NTrue;
  fields.bytesRead = &bytesRead;
  return stream;
}

}  // namespace formatstest
