// Handles of processes, and handles taken from one process into another.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinHandle.h"
#include "platform/WinSecurity.h"
#include "platform/WinTypes.h"

inline constexpr ACCESS_MASK PROCESS_DUP_HANDLE = 0x0040;
inline constexpr ACCESS_MASK PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr ACCESS_MASK PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;

inline constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x00000001;
inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x00000002;

// The pseudo-handle that stands for the calling process; it is not in the
// handle table and is not closed.
WINKERNELAPI HANDLE GetCurrentProcess();
// ERROR_INVALID_PARAMETER for a process that does not run.
WINKERNELAPI HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);

// Duplicates a handle of an event, mutex or file mapping. The source process
// may be any process of the calling process's namespace (its handle needs
// PROCESS_DUP_HANDLE); the target is the calling process, and only a source
// in the calling process can be closed (ERROR_NOT_SUPPORTED otherwise). An
// access beyond the source handle's is checked against the object's access
// list.
WINKERNELAPI BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE sourceHandle, HANDLE targetProcess,
                                  HANDLE* targetHandle, DWORD desiredAccess, BOOL inheritHandle,
                                  DWORD options);
