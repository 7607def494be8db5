#include "com/ComObjectCount.h"

#include <atomic>

namespace zandrel {

namespace {

// LogonUI's thread and the UI thread both make and drop objects.
std::atomic<LONG> objectCount{0};
std::atomic<LONG> serverLocks{0};

}  // namespace

void RaiseComObjectCount() noexcept { ++objectCount; }
void LowerComObjectCount() noexcept { --objectCount; }
void LockComServer() noexcept { ++serverLocks; }

void UnlockComServer() noexcept {
  // An unlock without a lock is ignored: taken from the objects' count, it
  // would let the module be unloaded under objects that still live.
  LONG locks = serverLocks.load();
  while (locks > 0 && !serverLocks.compare_exchange_weak(locks, locks - 1)) {
  }
}

LONG ComObjectCount() noexcept { return objectCount + serverLocks; }

}  // namespace zandrel
