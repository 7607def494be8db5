// Streams over memory. The length is 64-bit but the block is at most 4 GiB,
// so every length is checked against the buffer's limit before it is stored:
// nothing is ever truncated to 32 bits.
#include "nbase/NMemoryStreamFields.h"

#include <algorithm>
#include <cstring>

#include "nbase/NObjectHelpers.h"
#include "streams/StreamType.h"

namespace {

using nbase::StreamAbilities;

// The cast works because the stream header stands at the start of NMemoryStreamFields. It checks
// no type, so the exported functions that take a handle run N_CHECK_HANDLE first.
NMemoryStreamFields* MemoryOf(HNStream hStream) {
  return reinterpret_cast<NMemoryStreamFields*>(hStream);
}

// Asks an embedding object before the stream grows.
NResult CheckCanGrow(const NMemoryStreamFields& memory, NLong newLength) {
  if (memory.embedded && memory.canGrowHook != nullptr &&
      !memory.canGrowHook(newLength, memory.hookContext)) {
    return nbase::Fail(N_E_OVERFLOW, u"Can not grow embedded memory stream beyond its length");
  }
  return N_OK;
}

// The length is stored before the hook runs, so the hook can read the new value. It also runs when
// the length shrinks or stays the same.
void StoreLength(NMemoryStreamFields& memory, NLong length) {
  memory.length = length;
  if (memory.embedded && memory.lengthChangedHook != nullptr) {
    memory.lengthChangedHook(memory.hookContext);
  }
}

// Resizes the block to value bytes (16 at least). A block that belongs to
// the caller is never reallocated.
NResult SetCapacity(NMemoryStreamFields& memory, NULong value) {
  if (value < static_cast<NULong>(memory.length)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is less than stream length");
  }
  if (value > memory.buffer.MaxLength) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is greater than NBuffer.MaxLength");
  }
  // For an empty stream over a caller's 100-byte block, 100 passes, 50 fails just below and 101
  // has already failed the limit above.
  const NULong newCapacity = std::max<NULong>(value, nbase::kListMinCapacity);
  if (!memory.ownsData && newCapacity != memory.buffer.Capacity) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"NBuffer is not growable");
  }
  N_CHECK(nbase::BufferResize(memory.buffer, newCapacity));
  return N_OK;
}

// Adds extra bytes at the end, for a write that passes the length.
NResult Grow(NMemoryStreamFields& memory, NULong extra) {
  const NLong newLength = memory.length + static_cast<NLong>(extra);
  // The hook can refuse before the block changes, and the length is stored last, so a failed step
  // leaves it as it was. The new bytes are not cleared, as the write that needs them fills them at
  // once.
  N_CHECK(CheckCanGrow(memory, newLength));
  N_CHECK(nbase::BufferEnsureLength(memory.buffer, static_cast<NULong>(memory.length), extra));
  StoreLength(memory, newLength);
  return N_OK;
}

// An embedded stream stays open. The block is kept until MemoryRelease, so NMemoryStreamGetBuffer
// and NMemoryStreamDetachBuffer, which skip CheckOpen, still work on a closed stream.
void MemoryClose(HNStream hStream) {
  NMemoryStreamFields* memory = MemoryOf(hStream);
  if (!memory->embedded) memory->stream.isOpen = NFalse;
}

void MemoryRelease(HNStream hStream) {
  NMemoryStreamFields* memory = MemoryOf(hStream);
  if (memory->ownsData) nbase::BufferFree(memory->buffer);
}

NResult MemoryFlush(HNStream) { return N_OK; }

NResult MemoryGetLength(HNStream hStream, NLong* pValue) {
  *pValue = MemoryOf(hStream)->length;
  return N_OK;
}

// Bytes the stream gains are zero, never what an earlier, longer length or
// a fresh block left there.
NResult MemorySetLength(HNStream hStream, NLong value) {
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  // With length 10, capacity 16 and value 40, the block becomes exactly 40 bytes and bytes 10 to
  // 39 are cleared. Shrinking keeps the capacity and the position, which may then lie past the
  // end.
  if (value > memory.length) {
    N_CHECK(CheckCanGrow(memory, value));
    if (static_cast<NULong>(value) > memory.buffer.Capacity) {
      N_CHECK(SetCapacity(memory, static_cast<NULong>(value)));
    }
    // Must follow SetCapacity, which can move the block.
    std::memset(memory.buffer.Data + memory.length, 0,
                static_cast<std::size_t>(value - memory.length));
  }
  StoreLength(memory, value);
  return N_OK;
}

NResult MemoryGetPosition(HNStream hStream, NLong* pValue) {
  *pValue = MemoryOf(hStream)->position;
  return N_OK;
}

NResult MemorySetPosition(HNStream hStream, NLong value) {
  // Negative values are stopped in NStreamSetPosition. A position past the length is accepted:
  // reads there find nothing and writes fail.
  MemoryOf(hStream)->position = value;
  return N_OK;
}

// Every origin moves by the offset: from the start, the position or the end.
NResult MemorySeek(HNStream hStream, NLong offset, NInt origin) {
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  NLong base = 0;
  switch (origin) {
    case N_SEEK_ORIGIN_BEGIN: base = 0; break;
    case N_SEEK_ORIGIN_CURRENT: base = memory.position; break;
    // With length 10, an offset of -4 gives position 6.
    case N_SEEK_ORIGIN_END: base = memory.length; break;
    default: return nbase::Fail(N_E_ARGUMENT, u"origin is invalid", u"origin");
  }
  NLong position = 0;
  // An overflow or a negative sum leaves the old position in place. There is no upper check, so
  // seeking past the end succeeds.
  if (__builtin_add_overflow(base, offset, &position)) return nbase::Fail(N_E_OVERFLOW);
  if (position < 0) {
    return nbase::Fail(N_E_ARGUMENT, u"Can not set stream position before the start of the stream");
  }
  memory.position = position;
  return N_OK;
}

NResult MemoryReadByte(HNStream hStream, NInt* pValue) {
  // At or past the end the result is -1 and the position does not move. A byte of 0xFF comes back
  // as 255, so it can't be taken for the end.
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  *pValue = memory.position < memory.length ? NInt{memory.buffer.Data[memory.position++]} : -1;
  return N_OK;
}

NResult MemoryRead(HNStream hStream, void* pBuffer, NSizeType count, NSizeType* pCountRead) {
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  // A seek or a shrink can leave the position past the length; the lower bound of 0 turns that
  // into an empty read. With length 10, position 8 and count 5, n is 2.
  const NLong available = std::max<NLong>(memory.length - memory.position, 0);
  const auto n = static_cast<NSizeType>(std::min<NLong>(count, available));
  if (n != 0) std::memcpy(pBuffer, memory.buffer.Data + memory.position, n);
  memory.position += n;
  *pCountRead = n;
  return N_OK;
}

NResult MemoryWriteByte(HNStream hStream, NByte value) {
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  // A gap between the end and the position is refused rather than filled with zeros.
  if (memory.position > memory.length) {
    return nbase::Fail(N_E_IO, u"Can not write byte beyond the end of the memory stream");
  }
  // Data is read after Grow, as growing may have moved the block.
  if (memory.position == memory.length) N_CHECK(Grow(memory, 1));
  memory.buffer.Data[memory.position++] = value;
  return N_OK;
}

NResult MemoryWrite(HNStream hStream, const void* pBuffer, NSizeType count) {
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  if (memory.position > memory.length) {
    return nbase::Fail(N_E_IO, u"Can not write beyond the end of the memory stream");
  }
  // The position is at most the length here, so the sum can't overflow. With length 10, position 8
  // and count 5, end is 13 and the stream grows by 3.
  const NLong end = memory.position + count;
  if (end > memory.length) N_CHECK(Grow(memory, static_cast<NULong>(end - memory.length)));
  if (count != 0) std::memcpy(memory.buffer.Data + memory.position, pBuffer, count);
  memory.position = end;
  return N_OK;
}

// The address of the type member serves as the type's identity, and OperationsOf casts it back to
// reach the operations. instanceSize leaves room for the memory fields behind the stream header.
constinit const nbase::NStreamType kMemoryStreamType = {
    .type = {.name = u"NMemoryStream", .parentTypeOf = NStreamTypeOf,
             .instanceSize = sizeof(NMemoryStreamFields), .dispose = nbase::DisposeStream},
    .operations = {.close = MemoryClose, .release = MemoryRelease, .flush = MemoryFlush,
                   .getLength = MemoryGetLength, .setLength = MemorySetLength,
                   .getPosition = MemoryGetPosition, .setPosition = MemorySetPosition,
                   .seek = MemorySeek, .readByte = MemoryReadByte, .read = MemoryRead,
                   .writeByte = MemoryWriteByte, .write = MemoryWrite},
};

// How a new memory stream starts.
struct MemorySetup {
  StreamAbilities abilities;
  NBuffer<NByte> buffer;
  // Decides whether the block may be reallocated, freed with the stream or detached.
  NBool ownsData;
  NBool publiclyVisible;
  NLong length;
};

constexpr NBuffer<NByte> kGrowableBuffer = {UINT32_MAX, -1, 0, 0, nullptr};

// A buffer over the caller's block that the stream never reallocates.
NBuffer<NByte> FixedBuffer(const void* pBuffer, NSizeType bufferSize) {
  // Limit and capacity both equal the block's size. For a const block it is kReadOnly that keeps
  // the generic write functions from reaching it.
  return {bufferSize, 0, bufferSize, 0, static_cast<NByte*>(const_cast<void*>(pBuffer))};
}

NResult CreateMemoryStream(const MemorySetup& setup, HNStream* phStream) {
  HNStream stream = nullptr;
  // Creation is the one step that can fail, and it comes before the setup is applied, so after a
  // failure the block still belongs to the caller.
  N_CHECK(nbase::CreateStream(kMemoryStreamType, setup.abilities, &stream));
  NMemoryStreamFields* memory = MemoryOf(stream);
  memory->buffer = setup.buffer;
  memory->ownsData = setup.ownsData;
  memory->publiclyVisible = setup.publiclyVisible;
  memory->length = setup.length;
  *phStream = stream;
  return N_OK;
}

NResult CheckCallerBuffer(const void* pBuffer, NSizeType bufferSize, HNStream* phStream) {
  N_CHECK_NOT_NULL(phStream);
  *phStream = nullptr;
  // A null block is accepted when its size is 0.
  if (bufferSize != 0) N_CHECK_NOT_NULL(pBuffer);
  return N_OK;
}

constexpr StreamAbilities kReadOnly = {.canRead = true, .canWrite = false, .canSeek = true};
constexpr StreamAbilities kReadWrite = {.canRead = true, .canWrite = true, .canSeek = true};

}  // namespace

HNType NMemoryStreamTypeOf(void) { return &kMemoryStreamType.type; }

NResult NMemoryStreamCreate(HNStream* phStream) {
  return NMemoryStreamCreateWithCapacity(0, phStream);
}

NResult NMemoryStreamCreateWithCapacity(NSizeType capacity, HNStream* phStream) {
  N_CHECK_NOT_NULL(phStream);
  *phStream = nullptr;
  HNStream stream = nullptr;
  N_CHECK(CreateMemoryStream({kReadWrite, kGrowableBuffer, NTrue, NTrue, 0}, &stream));
  // A capacity of 0 still gives a 16-byte block, as SetCapacity raises small values.
  const NResult result = SetCapacity(*MemoryOf(stream), capacity);
  if (NFailed(result)) {
    NObjectFree(stream);
    return nbase::PassUp(result);
  }
  *phStream = stream;
  return N_OK;
}

NResult NMemoryStreamCreateFromBufferForRead(const void* pBuffer, NSizeType bufferSize,
                                             HNStream* phStream) {
  N_CHECK(CheckCallerBuffer(pBuffer, bufferSize, phStream));
  // Were this stream publicly visible, NMemoryStreamGetBuffer would hand out a writable pointer to
  // memory that was passed as const.
  N_CHECK(CreateMemoryStream(
      {kReadOnly, FixedBuffer(pBuffer, bufferSize), NFalse, NFalse, bufferSize}, phStream));
  return N_OK;
}

NResult NMemoryStreamCreateFromBufferForWrite(void* pBuffer, NSizeType bufferSize,
                                              HNStream* phStream) {
  N_CHECK(CheckCallerBuffer(pBuffer, bufferSize, phStream));
  // The length starts at 0, so what the block already holds does not count as stream content.
  N_CHECK(CreateMemoryStream({kReadWrite, FixedBuffer(pBuffer, bufferSize), NFalse, NFalse, 0},
                             phStream));
  return N_OK;
}

NResult NMemoryStreamCreateFromBuffer(void* pBuffer, NSizeType bufferSize, NBool writable,
                                      NBool ownsData, NBool publiclyVisible, HNStream* phStream) {
  N_CHECK(CheckCallerBuffer(pBuffer, bufferSize, phStream));
  NBuffer<NByte> buffer = FixedBuffer(pBuffer, bufferSize);
  // An owned block may grow past its first size. It ends in MemoryRelease or, after a detach, in
  // the caller's NFree, so it must come from the matching heap.
  if (ownsData) {
    buffer.MaxLength = kGrowableBuffer.MaxLength;
    buffer.GrowthDelta = kGrowableBuffer.GrowthDelta;
  }
  N_CHECK(CreateMemoryStream({writable ? kReadWrite : kReadOnly, buffer, ownsData ? NTrue : NFalse,
                              publiclyVisible ? NTrue : NFalse, bufferSize},
                             phStream));
  return N_OK;
}

// Lends the block, which stays with the stream. Growth, a capacity change or a detach can make the
// pointer stale.
NResult NMemoryStreamGetBuffer(HNStream hStream, void** ppBuffer) {
  N_CHECK_HANDLE(hStream, NMemoryStreamTypeOf());
  const NMemoryStreamFields& memory = *MemoryOf(hStream);
  if (!memory.publiclyVisible) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"Memory stream buffer is not publically visible");
  }
  N_CHECK_NOT_NULL(ppBuffer);
  *ppBuffer = memory.buffer.Data;
  return N_OK;
}

NResult NMemoryStreamDetachBuffer(HNStream hStream, void** ppBuffer, NSizeType* pSize) {
  N_CHECK_HANDLE(hStream, NMemoryStreamTypeOf());
  N_CHECK_NOT_NULL(ppBuffer);
  N_CHECK_NOT_NULL(pSize);
  NMemoryStreamFields& memory = *MemoryOf(hStream);
  // The caller frees what it gets with NFree: only a block of the stream's
  // own can be handed over.
  if (!memory.ownsData) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"Memory stream does not own its buffer");
  }
  *ppBuffer = memory.buffer.Data;
  *pSize = static_cast<NSizeType>(memory.length);
  // The stream goes on empty and without a block, so MemoryRelease can't free what the caller now
  // owns. The size handed out is the length, not the capacity.
  memory.buffer.Data = nullptr;
  memory.buffer.Capacity = 0;
  memory.position = 0;
  StoreLength(memory, 0);
  return N_OK;
}

NResult NMemoryStreamSetCapacity(HNStream hStream, NSizeType value) {
  N_CHECK_HANDLE(hStream, NMemoryStreamTypeOf());
  N_CHECK(nbase::CheckOpen(hStream));
  N_CHECK(SetCapacity(*MemoryOf(hStream), value));
  return N_OK;
}
