// Streams: objects that read and write bytes over a file, over memory or over
// nothing. The generic functions check the handle, the stream's state and
// its abilities in a fixed order, then call the operation its type supplies.
#pragma once

#include <stddef.h>

#include "NObject.h"

typedef HNObject HNStream;

// Origins of NStreamSeek.
#define N_SEEK_ORIGIN_BEGIN 0
#define N_SEEK_ORIGIN_CURRENT 1
#define N_SEEK_ORIGIN_END 2

// The fields every stream begins with.
struct NStreamFields {
  NObject header;
  NBool canRead;
  NBool canWrite;
  // The stream has a length and a position that can be read and set.
  NBool canSeek;
  // Non-zero until the stream is closed.
  NBool isOpen;
};

NBASE_API HNType NStreamTypeOf(void);

NBASE_API NResult NStreamCanRead(HNStream hStream, NBool* pValue);
NBASE_API NResult NStreamCanWrite(HNStream hStream, NBool* pValue);
NBASE_API NResult NStreamFlush(HNStream hStream);
NBASE_API NResult NStreamGetLength(HNStream hStream, NLong* pValue);
NBASE_API NResult NStreamSetLength(HNStream hStream, NLong value);
NBASE_API NResult NStreamGetPosition(HNStream hStream, NLong* pValue);
NBASE_API NResult NStreamSetPosition(HNStream hStream, NLong value);
NBASE_API NResult NStreamSeek(HNStream hStream, NLong offset, NInt origin);
// The byte 0 to 255, or -1 at the end of the stream.
NBASE_API NResult NStreamReadByte(HNStream hStream, NInt* pValue);
// Reads up to count bytes; fewer at the end of the stream is no failure.
NBASE_API NResult NStreamRead(HNStream hStream, void* pBuffer, size_t count, size_t* pCountRead);
NBASE_API NResult NStreamWriteByte(HNStream hStream, NByte value);
// Writes all count bytes or fails.
NBASE_API NResult NStreamWrite(HNStream hStream, const void* pBuffer, size_t count);
// A closed stream refuses every operation but freeing.
NBASE_API NResult NStreamClose(HNStream hStream);
