// The abstract stream type and the generic stream functions.
#include <cstdint>

#include "nbase/NObjectHelpers.h"
#include "streams/StreamType.h"

namespace {

using nbase::NStreamType;

// Abstract: no dispose, no operations. A zero-filled instance is closed, so
// no generic function ever reaches its empty operations.
constinit const NStreamType kStreamType = {
    .type = {.name = u"NStream", .parentTypeOf = NObjectTypeOf, .flags = 1,
             .instanceSize = sizeof(NStreamFields)},
    .operations = {},
};

// The type record is the first member of NStreamType, so its address is also that of the whole.
// This holds for stream types alone, hence the handle check before a generic function dispatches.
const nbase::NStreamOperations& OperationsOf(HNStream hStream) {
  return reinterpret_cast<const NStreamType*>(hStream->type)->operations;
}

// What an operation needs of a stream besides being open.
enum Use : unsigned { kAny = 0, kSeek = 1, kRead = 2, kWrite = 4 };

// The state and ability checks that follow the handle check, in this order.
NResult CheckUsable(HNStream hStream, unsigned uses) {
  // A closed stream fails here first, whatever its abilities; kAny asks for nothing more.
  N_CHECK(nbase::CheckOpen(hStream));
  const NStreamFields& stream = *nbase::StreamFieldsOf(hStream);
  if ((uses & kSeek) != 0 && !stream.canSeek) {
    return nbase::Fail(N_E_NOT_SUPPORTED, u"The specified stream does not support seeking");
  }
  if ((uses & kRead) != 0 && !stream.canRead) {
    return nbase::Fail(N_E_NOT_SUPPORTED, u"The specified stream does not support reading");
  }
  if ((uses & kWrite) != 0 && !stream.canWrite) {
    return nbase::Fail(N_E_NOT_SUPPORTED, u"The specified stream does not support writing");
  }
  return N_OK;
}

// Checks of the buffer and count of a read or write, after the stream's.
NResult CheckTransfer(const void* pBuffer, size_t count) {
  if (pBuffer == nullptr && count != 0) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"pBuffer is NULL", u"pBuffer");
  }
  // The operations take an NSizeType, so this bound is what lets NStreamRead and NStreamWrite cast
  // the count without loss.
  if (count > UINT32_MAX) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"count is greater than N_UINT_MAX");
  }
  return N_OK;
}

NResult CheckNotNegative(NLong value) {
  if (value < 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is less than zero", u"value");
  }
  return N_OK;
}

}  // namespace

namespace nbase {

// The order matters: close and release still need the instance, so it is freed last. A stream
// closed earlier skips close but still gets release, where a memory stream frees its own block.
void DisposeStream(HNObject hObject) {
  const NStreamOperations& operations = OperationsOf(hObject);
  if (StreamFieldsOf(hObject)->isOpen) operations.close(hObject);
  operations.release(hObject);
  NObjectFreeInstance(hObject);
}

NResult CheckOpen(HNStream hStream) {
  if (!StreamFieldsOf(hStream)->isOpen) {
    return Fail(N_E_INVALID_OPERATION, u"Can not perform the operation on a closed stream");
  }
  return N_OK;
}

NResult CreateStream(const NStreamType& type, StreamAbilities abilities, HNStream* phStream) {
  HNObject object = nullptr;
  // On failure phStream is not written.
  N_CHECK(NObjectCreate(&type.type, &object));
  NStreamFields* stream = StreamFieldsOf(object);
  stream->canRead = abilities.canRead;
  stream->canWrite = abilities.canWrite;
  stream->canSeek = abilities.canSeek;
  // Without this the zero-filled instance would fail CheckOpen in later calls.
  stream->isOpen = NTrue;
  *phStream = object;
  return N_OK;
}

}  // namespace nbase

HNType NStreamTypeOf(void) { return &kStreamType.type; }

NResult NStreamCanRead(HNStream hStream, NBool* pValue) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pValue);
  // A closed stream answers NFalse instead of failing, so the question is valid at any time before
  // disposal.
  const NStreamFields& stream = *nbase::StreamFieldsOf(hStream);
  *pValue = stream.isOpen && stream.canRead ? NTrue : NFalse;
  return N_OK;
}

NResult NStreamCanWrite(HNStream hStream, NBool* pValue) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pValue);
  // As in NStreamCanRead, closed means NFalse, not an error.
  const NStreamFields& stream = *nbase::StreamFieldsOf(hStream);
  *pValue = stream.isOpen && stream.canWrite ? NTrue : NFalse;
  return N_OK;
}

NResult NStreamFlush(HNStream hStream) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  // Flushing needs no ability, so a read-only stream passes.
  N_CHECK(CheckUsable(hStream, kAny));
  N_CHECK(OperationsOf(hStream).flush(hStream));
  return N_OK;
}

NResult NStreamGetLength(HNStream hStream, NLong* pValue) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pValue);
  // Length and position both count as seeking, so a stream that can't seek fails here even if it
  // can read.
  N_CHECK(CheckUsable(hStream, kSeek));
  N_CHECK(OperationsOf(hStream).getLength(hStream, pValue));
  return N_OK;
}

NResult NStreamSetLength(HNStream hStream, NLong value) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  // Setting the length changes the contents, so write ability is needed too.
  N_CHECK(CheckUsable(hStream, kSeek | kWrite));
  // MemorySetLength casts the value to unsigned and relies on this.
  N_CHECK(CheckNotNegative(value));
  N_CHECK(OperationsOf(hStream).setLength(hStream, value));
  return N_OK;
}

NResult NStreamGetPosition(HNStream hStream, NLong* pValue) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pValue);
  N_CHECK(CheckUsable(hStream, kSeek));
  N_CHECK(OperationsOf(hStream).getPosition(hStream, pValue));
  return N_OK;
}

NResult NStreamSetPosition(HNStream hStream, NLong value) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK(CheckUsable(hStream, kSeek));
  // MemorySetPosition stores the value unchecked, so this keeps the position from going negative.
  N_CHECK(CheckNotNegative(value));
  N_CHECK(OperationsOf(hStream).setPosition(hStream, value));
  return N_OK;
}

NResult NStreamSeek(HNStream hStream, NLong offset, NInt origin) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK(CheckUsable(hStream, kSeek));
  // Origin and range are left to the type: a memory stream rejects an unknown origin, the null
  // stream accepts it.
  N_CHECK(OperationsOf(hStream).seek(hStream, offset, origin));
  return N_OK;
}

NResult NStreamReadByte(HNStream hStream, NInt* pValue) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pValue);
  N_CHECK(CheckUsable(hStream, kRead));
  // At the end of a memory or null stream this succeeds and pValue is -1.
  N_CHECK(OperationsOf(hStream).readByte(hStream, pValue));
  return N_OK;
}

NResult NStreamRead(HNStream hStream, void* pBuffer, size_t count, size_t* pCountRead) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pCountRead);
  N_CHECK(CheckUsable(hStream, kRead));
  // A null pBuffer passes when count is 0, so an empty read still reaches the operation.
  N_CHECK(CheckTransfer(pBuffer, count));
  // The operation counts in NSizeType while the caller's count is a size_t, hence the local. On
  // failure pCountRead stays unwritten.
  NSizeType countRead = 0;
  N_CHECK(OperationsOf(hStream).read(hStream, pBuffer, static_cast<NSizeType>(count), &countRead));
  *pCountRead = countRead;
  return N_OK;
}

NResult NStreamWriteByte(HNStream hStream, NByte value) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK(CheckUsable(hStream, kWrite));
  N_CHECK(OperationsOf(hStream).writeByte(hStream, value));
  return N_OK;
}

NResult NStreamWrite(HNStream hStream, const void* pBuffer, size_t count) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK(CheckUsable(hStream, kWrite));
  N_CHECK(CheckTransfer(pBuffer, count));
  // No written count is reported back; MemoryWrite takes the whole block or fails without writing.
  N_CHECK(OperationsOf(hStream).write(hStream, pBuffer, static_cast<NSizeType>(count)));
  return N_OK;
}

NResult NStreamClose(HNStream hStream) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  // Closing twice succeeds without a second close call. An embedded memory stream ignores the
  // close and stays open, so N_OK does not prove that the stream is closed.
  if (nbase::StreamFieldsOf(hStream)->isOpen) OperationsOf(hStream).close(hStream);
  return N_OK;
}
