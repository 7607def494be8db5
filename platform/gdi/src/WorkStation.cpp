/*
 * Locks nothing: a call only adds to a counter that can be read back, and test builds can make one
 * call fail with a chosen error.
 */
#include "platform/WorkStation.h"

#include <atomic>

#include "platform/WinError.h"

namespace {

std::atomic<unsigned> lockCount = 0;
#if defined(GLIMRA_TEST_SEAMS)
std::atomic<DWORD> nextLockError = ERROR_SUCCESS;
#endif

}  // namespace

BOOL LockWorkStation() {
#if defined(GLIMRA_TEST_SEAMS)
  // Taking the error also clears it, so one call fails, uncounted, and the next succeeds.
  if (const DWORD error = nextLockError.exchange(ERROR_SUCCESS); error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
#endif
  ++lockCount;
  return TRUE;
}

namespace platform {

unsigned WorkstationLockCount() { return lockCount; }

}  // namespace platform

#if defined(GLIMRA_TEST_SEAMS)
void NTestFailNextLockWorkStation(DWORD error) { nextLockError = error; }
#endif
