// The fields of a memory stream. The image library reads a memory stream's
// buffer in place, so the layout is fixed and shared by the libraries.
#pragma once

#include "nbase/NList.h"
#include "NMemoryStream.h"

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
