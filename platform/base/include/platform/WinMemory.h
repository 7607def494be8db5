// Local memory: fixed blocks of the process heap, as the functions that hand
// their callers memory to release with LocalFree use it.
#pragma once

#include "platform/WinTypes.h"

using HLOCAL = void*;

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Only fixed blocks: the handle is the block's address. Any other flag
// gives null with ERROR_INVALID_PARAMETER; a block that cannot be had gives
// null with ERROR_NOT_ENOUGH_MEMORY. A block of 0 bytes is a valid block.
WINBASEAPI HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null for success, null blocks included.
WINBASEAPI HLOCAL LocalFree(HLOCAL block);
