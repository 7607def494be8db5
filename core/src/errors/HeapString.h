// Blocks and strings on the C heap for the error record, which must not use
// NAlloc (NAlloc reports its own failures through the record).
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nbase::heap {

void* AllocZeroed(std::size_t count, std::size_t size);
void* Resize(void* block, std::size_t size);
void Free(void* block);

// Copies of a wide string and of UTF-8 text as wide text; NULL when the
// source is NULL or memory runs out.
NWChar* CloneW(const NWChar* text);
NWChar* WidenUtf8(const NAChar* text);

}  // namespace nbase::heap
