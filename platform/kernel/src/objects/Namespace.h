// A namespace of kernel objects as one process sees it: the shared table
// mapped into the process, the process's own slot in it, and the operations
// on the table, all made under the table's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objects/SharedTable.h"

namespace platform::kernel {

class Namespace {
 public:
  // The namespace the calling process's settings name now, attached on
  // first use. NULL with the thread's last error set when its table cannot
  // be opened.
  static std::shared_ptr<Namespace> Current();

  Namespace(std::string folder, SharedTable* table, std::uint32_t process);
  Namespace(const Namespace&) = delete;
  Namespace& operator=(const Namespace&) = delete;

  // Holds the table's lock. Changes made under it are published, waking the
  // waiters, when it is released.
  class Lock {
   public:
    explicit Lock(Namespace& space);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // False once the process has let go of the namespace (at its exit, or
    // in the child of a fork): its handles are dead and nothing is locked.
    bool Attached() const { return locked_; }
    SharedTable& Table() const { return *space_.table_; }
    void MarkChanged();
    // Releases the lock until a change is published or `limit` of host time
    // has passed (no limit: nanoseconds::max()), then takes it again.
    void AwaitChange(std::chrono::nanoseconds limit);

   private:
    // Leaves the lock untaken once the process has let go of the namespace;
    // a thread other than the one that ends the process stays there.
    void Acquire();
    void Release();
    void StayIfTheProcessEnds();

    Namespace& space_;
    bool locked_ = false;
    bool changed_ = false;
  };

  std::uint32_t Process() const { return process_; }

  // The named object; kNoSlot when there is none.
  std::uint32_t FindObject(Lock& lock, Scope scope, std::u16string_view name) const;
  // A new object without references, its state zero; kNoSlot with
  // ERROR_NO_SYSTEM_RESOURCES when the table is full.
  std::uint32_t AddObject(Lock& lock, ObjectKind kind, Scope scope, std::u16string_view name,
                          const AccessList& access);
  // Removes an object whose last reference has gone, with its page file.
  void RemoveObject(Lock& lock, std::uint32_t object);

  // A reference of the calling process; kNoSlot with
  // ERROR_NO_SYSTEM_RESOURCES when the table is full.
  std::uint32_t AddReference(Lock& lock, std::uint32_t object, ReferenceKind kind,
                             ACCESS_MASK access, std::uint64_t value);
  // Drops a reference of the calling process, and the object with its last.
  void DropReference(Lock& lock, std::uint32_t reference);
  // The handle `value` of the process in slot `process`; kNoSlot when it
  // has none.
  std::uint32_t FindHandle(Lock& lock, std::uint32_t process, std::uint64_t value) const;
  // The slot of a running process; kNoSlot when it has none here.
  std::uint32_t FindProcess(Lock& lock, std::int32_t pid, std::uint64_t startTime) const;

  // Releases what processes that ended without letting go still hold.
  void ReleaseEndedProcesses(Lock& lock);
  // Marks the mutexes of a thread that ended abandoned.
  void AbandonMutexesOf(Lock& lock, const ThreadIdentity& thread);

  // The page file of a section.
  std::string SectionPath(std::uint64_t serial) const;

  // At exit: releases the process's references and mutexes and its slot.
  void Detach();
  // In the child of a fork: the parent's slot is not the child's to touch.
  void Forget() { attached_ = false; }

 private:
  void ReleaseProcess(Lock& lock, std::uint32_t process);
  // Frees a reference, and removes its object with the last.
  void ReleaseReference(Lock& lock, ReferenceSlot& reference);
  template <typename Predicate>
  void AbandonMutexes(Lock& lock, Predicate ownedByEndedThread);

  const std::string folder_;
  SharedTable* const table_;
  const std::uint32_t process_;
  std::atomic<bool> attached_ = true;
};

}  // namespace platform::kernel
