/*
 * Builds a stream object whose fields extend NStreamFields with a pointer to the caller's
 * counters. Its type table fills in just close and dispose, which raise those counters through
 * FieldsOf before doing their work.
 */
#include "imaging/formats/CountingStream.h"

#include <gtest/gtest.h>

#include "NErrors.h"
#include "streams/StreamType.h"

namespace formatstest {
namespace {

struct CountingStreamFields {
  // Stays the first member, so that one handle points both at the base stream's fields and at this
  // struct, as the cast in FieldsOf needs.
  NStreamFields stream;
  StreamCounts* counts;
};

CountingStreamFields& FieldsOf(HNStream hStream) {
  return *reinterpret_cast<CountingStreamFields*>(hStream);
}

void Close(HNStream hStream) {
  ++FieldsOf(hStream).counts->closes;
  FieldsOf(hStream).stream.isOpen = NFalse;
}

void Dispose(HNObject hObject) {
  // Counted before the free, since the pointer to the counters lives in the instance.
  ++FieldsOf(hObject).counts->frees;
  NObjectFreeInstance(hObject);
}

constexpr nbase::NStreamType MakeCountingStreamType() {
  nbase::NStreamType type{};
  type.type.name = u"CountingStream";
  type.type.parentTypeOf = NStreamTypeOf;
  type.type.instanceSize = sizeof(CountingStreamFields);
  type.type.dispose = Dispose;
  type.operations.close = Close;
  return type;
}

constinit const nbase::NStreamType kCountingStreamType = MakeCountingStreamType();

}  // namespace

HNStream CreateCountingStream(StreamCounts& counts) {
  HNObject object = nullptr;
  EXPECT_EQ(NObjectCreate(&kCountingStreamType.type, &object), N_OK);
  FieldsOf(object).stream.isOpen = NTrue;
  FieldsOf(object).counts = &counts;
  return object;
}

}  // namespace formatstest
