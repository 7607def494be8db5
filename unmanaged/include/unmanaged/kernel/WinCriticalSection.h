// A lock of the threads of one process; copies share one critical section.
#pragma once

#include <memory>

#include "platform/WinSynch.h"
#include "unmanaged/kernel/WinLock.h"

namespace zandrel {

class WinCriticalSection : public WinLockObject {
 public:
  WinCriticalSection();

  // The owning thread may lock again, and unlocks as often as it locked.
  void Lock() override;
  void Unlock() override;

 private:
  std::shared_ptr<CRITICAL_SECTION> section_;
};

}  // namespace zandrel
