// Streams over memory: a growable block of their own, or a caller's block.
// The image library reads a memory stream's buffer in place, so the layout
// is public.
#pragma once

#include "NList.h"
#include "NStream.h"

// Hooks of an object that embeds a memory stream: asked before the stream
// grows to newLength (non-zero allows it), told after its length changed.
typedef NBool (*NMemoryStreamCanGrowProc)(NLong newLength, void* hookContext);
typedef void (*NMemoryStreamLengthChangedProc)(void* hookContext);

struct NMemoryStreamFields {
  NStreamFields stream;
  void* hookContext;
  // Non-zero when an embedding object supplies the hooks; such a stream is
  // never closed by NStreamClose.
  NBool embedded;
  NMemoryStreamCanGrowProc canGrowHook;
  NMemoryStreamLengthChangedProc lengthChangedHook;
  NBuffer<NByte> buffer;
  // Non-zero when the block belongs to the stream.
  NBool ownsData;
  // Non-zero when NMemoryStreamGetBuffer may hand out the block.
  NBool publiclyVisible;
  // Valid bytes, never more than the buffer's capacity.
  NLong length;
  // May lie beyond the length.
  NLong position;
};

NBASE_API HNType NMemoryStreamTypeOf(void);

// An empty, growable, readable, writable and seekable stream that owns its
// buffer and shows it publicly.
NBASE_API NResult NMemoryStreamCreate(HNStream* phStream);
NBASE_API NResult NMemoryStreamCreateWithCapacity(NSizeType capacity, HNStream* phStream);
// A read-only stream over the caller's bytes, which must outlive it.
NBASE_API NResult NMemoryStreamCreateFromBufferForRead(const void* pBuffer, NSizeType bufferSize,
                                                       HNStream* phStream);
// An empty stream that writes into the caller's block and cannot grow past
// its size.
NBASE_API NResult NMemoryStreamCreateFromBufferForWrite(void* pBuffer, NSizeType bufferSize,
                                                        HNStream* phStream);
// A readable stream over the caller's bytes. writable: the bytes may be
// overwritten; ownsData: the block came from NAlloc and now belongs to the
// stream, which may grow it; publiclyVisible: NMemoryStreamGetBuffer may
// hand it out.
NBASE_API NResult NMemoryStreamCreateFromBuffer(void* pBuffer, NSizeType bufferSize,
                                                NBool writable, NBool ownsData,
                                                NBool publiclyVisible, HNStream* phStream);
// The stream's block, still owned by the stream.
NBASE_API NResult NMemoryStreamGetBuffer(HNStream hStream, void** ppBuffer);
// Hands the block and the stream's length to the caller, who frees the block
// with NFree; the stream is left empty.
NBASE_API NResult NMemoryStreamDetachBuffer(HNStream hStream, void** ppBuffer, NSizeType* pSize);
NBASE_API NResult NMemoryStreamSetCapacity(HNStream hStream, NSizeType value);
