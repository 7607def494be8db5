/*
 * Counts successful LockWorkStation calls without locking anything; a hit fault seam makes the
 * call fail with the seam's error and leaves the count alone.
 */
#include "platform/WorkStation.h"

#include <atomic>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"

namespace {

std::atomic<unsigned> lockCount = 0;

}  // namespace

BOOL LockWorkStation() {
  if (platform::FaultSeamHit(platform::FaultSeam::kLockWorkStation)) {
    SetLastError(platform::LastFaultSeamError());
    return FALSE;
  }
  ++lockCount;
  return TRUE;
}

namespace platform {

unsigned WorkstationLockCount() { return lockCount; }

}  // namespace platform
