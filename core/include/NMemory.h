// Memory blocks: plain, zero-filled, resized and offset-aligned blocks, and
// byte copies, moves, fills and comparisons.
#pragma once

#include "NDefs.h"

NBASE_API NResult NAlloc(NSizeType size, void** ppBlock);
NBASE_API NResult NCAlloc(NSizeType size, void** ppBlock);
NBASE_API NResult NReAlloc(void** ppBlock, NSizeType size);
NBASE_API void NFree(void* pBlock);
NBASE_API NResult NCopy(void* pDstBlock, const void* pSrcBlock, NSizeType length);
NBASE_API NResult NMove(void* pDstBlock, const void* pSrcBlock, NSizeType length);
NBASE_API NResult NFill(void* pBlock, NInt value, NSizeType length);
NBASE_API NResult NFillByteRow(void* pBlock, NByte value, NSizeType count);
// Set count consecutive 32-bit integers, floats or doubles to value.
NBASE_API NResult NFillIntRow(void* pBlock, NInt value, NSizeType count);
NBASE_API NResult NFillFloatRow(void* pBlock, float value, NSizeType count);
NBASE_API NResult NFillDoubleRow(void* pBlock, double value, NSizeType count);
NBASE_API NResult NCompare(const void* pBlock1, const void* pBlock2, NSizeType length,
                           NInt* pResult);

NBASE_API NResult NAlignedOffsetAlloc(NSizeType size, NSizeType alignment, NSizeType offset,
                                      void** ppBlock);
// NAlignedOffsetAlloc with the block zero-filled.
NBASE_API NResult NAlignedOffsetCAlloc(NSizeType size, NSizeType alignment, NSizeType offset,
                                       void** ppBlock);
NBASE_API void NAlignedFree(void* pBlock);
NBASE_API NResult NAlignedOffsetReAlloc(void** ppBlock, NSizeType size, NSizeType alignment,
                                        NSizeType offset);
