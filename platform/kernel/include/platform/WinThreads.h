// Threads that the calling code starts, and their handles.
//
// A thread handle is a waitable object of the shared namespace, signalled
// when the thread ends; it can be waited on, duplicated and closed like an
// event (platform/WinSynch.h, platform/WinProcess.h).
//
// A POSIX thread cannot be killed from outside, so TerminateThread only marks
// the thread: its exit code becomes 1 and its handle is signalled at once,
// its waits and Sleep return at once, and its message loops (PlatformUser32)
// return WM_QUIT, so that it winds up by itself. platform::WaitForThreadEnd waits for that real end, so
// that a module is never unloaded under a thread that still runs its code.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinSecurity.h"
#include "platform/WinTypes.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD STILL_ACTIVE = 259;

// `stackSize` 0 takes the default. Of the flags only CREATE_SUSPENDED is
// accepted (ERROR_INVALID_PARAMETER otherwise, as for a null start).
// `threadId`, when given, receives the new thread's id.
WINKERNELAPI HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD threadId);
// Lowers the suspend count and lets the thread run when it reaches 0; the
// result is the count before, or (DWORD)-1 with ERROR_INVALID_HANDLE for a
// handle that names no thread.
WINKERNELAPI DWORD ResumeThread(HANDLE thread);
// STILL_ACTIVE while the thread runs, then what its start routine returned
// (1 after TerminateThread).
WINKERNELAPI BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Marks the thread terminated with `exitCode` (the code it reports is that
// one, whatever it returns later); FALSE for a thread that already ended.
WINKERNELAPI BOOL TerminateThread(HANDLE thread, DWORD exitCode);

namespace platform {

// True on a thread that TerminateThread marked; its loops and waits end.
WINKERNELAPI bool IsCurrentThreadTerminated();
// The same for the thread with that id (false for a thread that CreateThread
// did not start), so that a thread never waits for an answer from one that
// no longer answers.
WINKERNELAPI bool IsThreadTerminated(DWORD threadId);

// Runs `handler` on every thread that CreateThread started, once its start
// routine has returned and before its handle is signalled, so that a layer
// above can let go of what the thread held (its windows and timers) before
// anyone sees the thread end. Handlers run in the order they were added.
WINKERNELAPI void AddThreadEndHandler(void (*handler)());

// Waits up to `milliseconds` of host time (INFINITE: without limit) until
// the thread has really returned from its start routine, after a
// TerminateThread too. WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED with
// ERROR_INVALID_HANDLE.
WINKERNELAPI DWORD WaitForThreadEnd(HANDLE thread, DWORD milliseconds);

}  // namespace platform
