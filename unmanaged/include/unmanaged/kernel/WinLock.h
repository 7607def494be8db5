// One lock interface for the kernel mutex, which serialises processes, and
// the critical section, which serialises the threads of one process; both
// are taken through ScopedLock.
#pragma once

namespace zandrel {

class WinLockObject {
 public:
  virtual ~WinLockObject() = default;
  virtual void Lock() = 0;
  // Never throws.
  virtual void Unlock() = 0;
};

// Holds a lock from its construction to its destruction.
class ScopedLock {
 public:
  explicit ScopedLock(WinLockObject& lock) : lock_(lock) { lock_.Lock(); }
  ~ScopedLock() { lock_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  WinLockObject& lock_;
};

}  // namespace zandrel
