// Streams over memory: a growable block of their own, or a caller's block.
#pragma once

#include "NStream.h"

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
