// Local memory: the allocator of the buffers that Win32 functions hand out
// (SID texts, security descriptors) and that callers release with LocalFree.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinTypes.h"

using HLOCAL = void*;

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Fixed memory only: any other flag gives NULL with ERROR_INVALID_PARAMETER.
// Memory that cannot be had gives NULL with ERROR_NOT_ENOUGH_MEMORY.
WINKERNELAPI HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Returns NULL; NULL is accepted and ignored.
WINKERNELAPI HLOCAL LocalFree(HLOCAL memory);

#if defined(GLIMRA_TEST_SEAMS)
// The next LocalAlloc of the process fails, once.
WINKERNELAPI void NTestFailNextLocalAlloc();
#endif
