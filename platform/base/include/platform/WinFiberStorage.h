// Fiber-local storage: slots of one pointer per thread, each with a cleanup
// callback (the platform has no fibers, so each thread is its one fiber).
// The slots and every thread's values live in this layer, which is never
// unloaded: code inside a module keeps per-thread objects here, so that the
// host's loader does not pin the module for them, and nothing of the module
// is left to run once it is gone.
//
// Threading rule. A thread's own values are cleaned up on that thread when
// it ends: the callback runs for each value that is not null, in at most four
// passes, as POSIX runs thread keys' destructors (a callback may set values
// again, which the next pass cleans up). From the last pass on, FlsSetValue
// fails on that thread, so that no value is set that no callback would
// reach, and a callback that always sets again cannot hold the thread. FlsFree runs the callback on the calling thread for
// the value of every other thread that still holds one, as the system's
// FlsFree does, and returns only once no callback of the slot is running on
// another thread (one that started at that thread's end); after it returns,
// no callback of the slot runs again, so the module that holds the callback
// may be unmapped. Callbacks run outside the platform's lock, so they may use
// the slots themselves. The caller of FlsFree makes sure that no other thread
// still uses its value: a module frees its slots at its detach, once its own
// threads have ended. FreeLibrary frees any slot a module left allocated,
// after the module's detach handler and before it is unmapped.
//
// Success leaves the last error alone (the system's TlsGetValue clears it), so
// code that is reporting a failure may still look up its per-thread objects.
#pragma once

#include "platform/WinTypes.h"

using PFLS_CALLBACK_FUNCTION = void (*)(LPVOID flsData);

inline constexpr DWORD FLS_OUT_OF_INDEXES = 0xFFFFFFFF;
inline constexpr DWORD FLS_MAXIMUM_AVAILABLE = 128;

// A free slot whose value is null on every thread; FLS_OUT_OF_INDEXES with
// ERROR_NO_MORE_ITEMS when every slot is taken. The callback may be null.
WINBASEAPI DWORD FlsAlloc(PFLS_CALLBACK_FUNCTION callback);
// The calling thread's value; null with ERROR_INVALID_PARAMETER for a slot
// that is not allocated.
WINBASEAPI LPVOID FlsGetValue(DWORD index);
// FALSE with ERROR_INVALID_PARAMETER for a slot that is not allocated, and
// with ERROR_INVALID_FUNCTION once the calling thread's values have been
// cleaned up at its end (a value set then would never be).
WINBASEAPI BOOL FlsSetValue(DWORD index, LPVOID data);
// Runs the callback for every thread's value and makes the slot free again;
// FALSE with ERROR_INVALID_PARAMETER for a slot that is not allocated.
WINBASEAPI BOOL FlsFree(DWORD index);
