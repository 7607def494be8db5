// A stream over nothing.
#include "NNullStream.h"

#include "nbase/NCheck.h"
#include "streams/StreamType.h"

namespace {

// Closing marks the stream closed like any other, though there is nothing
// to release.
void NullClose(HNStream hStream) { nbase::StreamFieldsOf(hStream)->isOpen = NFalse; }
// DisposeStream calls release without testing the pointer, so the type supplies one that does
// nothing.
void NullRelease(HNStream) {}
NResult NullSucceed(HNStream) { return N_OK; }
// Serves setLength and setPosition alike: the value is dropped, so both still read as 0
// afterwards.
NResult NullMove(HNStream, NLong) { return N_OK; }
// Any origin is accepted, even one that a memory stream would reject.
NResult NullSeek(HNStream, NLong, NInt) { return N_OK; }

NResult NullGetZero(HNStream, NLong* pValue) {
  *pValue = 0;
  return N_OK;
}

// -1 is the end-of-stream answer, so a reader stops at its first byte.
NResult NullReadByte(HNStream, NInt* pValue) {
  *pValue = -1;
  return N_OK;
}

NResult NullRead(HNStream, void*, NSizeType, NSizeType* pCountRead) {
  *pCountRead = 0;
  return N_OK;
}

NResult NullWriteByte(HNStream, NByte) { return N_OK; }
// Reports success though the bytes are dropped; the position does not advance either.
NResult NullWrite(HNStream, const void*, NSizeType) { return N_OK; }

// There is no state beyond the stream header, so instanceSize is that of NStreamFields.
constinit const nbase::NStreamType kNullStreamType = {
    .type = {.name = u"NNullStream", .parentTypeOf = NStreamTypeOf,
             .instanceSize = sizeof(NStreamFields), .dispose = nbase::DisposeStream},
    .operations = {.close = NullClose, .release = NullRelease, .flush = NullSucceed,
                   .getLength = NullGetZero, .setLength = NullMove, .getPosition = NullGetZero,
                   .setPosition = NullMove, .seek = NullSeek, .readByte = NullReadByte,
                   .read = NullRead, .writeByte = NullWriteByte, .write = NullWrite},
};

}  // namespace

HNType NNullStreamTypeOf(void) { return &kNullStreamType.type; }

NResult NNullStreamCreate(HNStream* phStream) {
  N_CHECK_NOT_NULL(phStream);
  *phStream = nullptr;
  N_CHECK(nbase::CreateStream(kNullStreamType, {.canRead = true, .canWrite = true, .canSeek = true},
                              phStream));
  return N_OK;
}
