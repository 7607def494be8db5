#include "formats/ForwardStream.h"

#include <algorithm>
#include <cstring>

#include "StreamType.h"

namespace formatstest {
namespace {

struct ForwardStreamFields {
  NStreamFields stream;
  const codectest::Bytes* bytes;
  std::size_t position;
};

ForwardStreamFields& FieldsOf(HNStream hStream) {
  return *reinterpret_cast<ForwardStreamFields*>(hStream);
}

NResult Read(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  ForwardStreamFields& fields = FieldsOf(hStream);
  const std::size_t countRead = std::min<std::size_t>(count, fields.bytes->size() - fields.position);
  std::memcpy(pBuffer, fields.bytes->data() + fields.position, countRead);
  fields.position += countRead;
  *pCountRead = countRead;
  return N_OK;
}

NResult ReadByte(HNStream hStream, NInt* pValue) {
  NByte byte = 0;
  NSizeType countRead = 0;
  Read(hStream, &byte, 1, &countRead);
  *pValue = countRead == 1 ? byte : -1;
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
  return object;
}

}  // namespace formatstest
