// Events, mutexes, semaphores, waits and critical sections.
//
// Events, mutexes and semaphores live in the shared object namespace
// (platform/ObjectNamespace.h): a name reaches every process of the
// namespace. Names are case-sensitive; "Global\" names the global namespace,
// "Local\" or no prefix the session's; any other backslash gives
// ERROR_PATH_NOT_FOUND, more than MAX_PATH characters
// ERROR_FILENAME_EXCED_RANGE. A NULL or empty name makes an unnamed object.
//
// Creating a named object that exists opens it with full access, after the
// check of its access list, and leaves ERROR_ALREADY_EXISTS as the last
// error (ERROR_SUCCESS when it was made); a name in use by an object of
// another kind gives ERROR_INVALID_HANDLE. Creating in "Global\" needs the
// token's privilege (platform/ProcessToken.h), else ERROR_ACCESS_DENIED.
// Opening a missing object gives ERROR_FILE_NOT_FOUND, one whose access list
// refuses the token ERROR_ACCESS_DENIED.
//
// A mutex is owned by a thread; when the owning thread or its process ends,
// the next wait that acquires it reports it abandoned.
//
// Time-outs run on the platform clock (platform/Clock.h): in virtual mode a
// wait that is not satisfied at once lets its time-out pass at once, as
// Sleep does.
//
// On a thread that TerminateThread marked, a wait takes nothing and returns
// WAIT_FAILED with ERROR_OPERATION_ABORTED (platform/WinError.h) at once,
// so that it winds up.
#pragma once

#include <pthread.h>

#include "platform/KernelApi.h"
#include "platform/WinHandle.h"
#include "platform/WinSecurity.h"
#include "platform/WinTime.h"
#include "platform/WinTypes.h"

inline constexpr ACCESS_MASK EVENT_MODIFY_STATE = 0x0002;
inline constexpr ACCESS_MASK EVENT_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3;
inline constexpr ACCESS_MASK MUTEX_MODIFY_STATE = 0x0001;
inline constexpr ACCESS_MASK MUTEX_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1;

inline constexpr ACCESS_MASK SEMAPHORE_MODIFY_STATE = 0x0002;
inline constexpr ACCESS_MASK SEMAPHORE_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3;

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

WINKERNELAPI HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset,
                                 BOOL initialState, LPCWSTR name);
WINKERNELAPI HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// Both need EVENT_MODIFY_STATE on the handle.
WINKERNELAPI BOOL SetEvent(HANDLE event);
WINKERNELAPI BOOL ResetEvent(HANDLE event);

// The creator owns the new mutex when `initialOwner` is set; an existing
// mutex is opened without taking it.
WINKERNELAPI HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
WINKERNELAPI HANDLE OpenMutexW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
// FALSE with ERROR_NOT_OWNER unless the calling thread owns the mutex.
WINKERNELAPI BOOL ReleaseMutex(HANDLE mutex);

// A semaphore is signalled while its count is above 0. The initial count
// must lie in 0..maximum and the maximum be above 0, else
// ERROR_INVALID_PARAMETER; an existing semaphore is opened as it is.
WINKERNELAPI HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount,
                                     LONG maximumCount, LPCWSTR name);
// Raises the count by `releaseCount` (above 0, else ERROR_INVALID_PARAMETER)
// and stores the count before it in *previousCount when that is not null. A
// count that would pass the maximum leaves the count as it is and gives
// ERROR_TOO_MANY_POSTS. Needs SEMAPHORE_MODIFY_STATE on the handle.
WINKERNELAPI BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, PLONG previousCount);

// Waits on events, mutexes and semaphores (handles with SYNCHRONIZE). An
// auto-reset event is reset, a semaphore's count lowered by one and a mutex
// acquired by the wait that it satisfies.
WINKERNELAPI DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Any: the lowest index whose object is signalled; all: the objects are
// taken together once all are signalled, and the result names the first
// abandoned mutex, if any. 1 to MAXIMUM_WAIT_OBJECTS handles of one
// namespace; waiting for all on one object twice gives
// ERROR_INVALID_PARAMETER.
WINKERNELAPI DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                          DWORD milliseconds);

// A lock of the threads of one process; the owning thread may enter again
// and leaves as often as it entered.
struct CRITICAL_SECTION {
  pthread_mutex_t Mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

WINKERNELAPI void InitializeCriticalSection(LPCRITICAL_SECTION section);
WINKERNELAPI void EnterCriticalSection(LPCRITICAL_SECTION section);
WINKERNELAPI BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
WINKERNELAPI void LeaveCriticalSection(LPCRITICAL_SECTION section);
WINKERNELAPI void DeleteCriticalSection(LPCRITICAL_SECTION section);
