#include <unistd.h>

#include "platform/WinThread.h"

DWORD GetCurrentThreadId() {
  // A system call; each thread asks once.
  thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
