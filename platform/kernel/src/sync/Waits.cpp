#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <utility>

#include "objects/Liveness.h"
#include "objects/ObjectHandle.h"
#include "platform/Clock.h"
#include "platform/ThreadStop.h"
#include "platform/WinError.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"

namespace {

using platform::kernel::Namespace;
using platform::kernel::ObjectHandle;
using platform::kernel::ObjectKind;
using platform::kernel::ObjectSlot;
using platform::kernel::ThreadIdentity;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// Host time between looks at whether the threads that own the awaited
// mutexes still run; a thread that ends leaves no other trace.
constexpr std::chrono::milliseconds kOwnerPoll(10);

using Slots = std::span<ObjectSlot* const>;

bool HeldByOtherThread(const ObjectSlot& slot, const ThreadIdentity& self) {
  return slot.kind == ObjectKind::kMutex && slot.mutex.owner.pid != 0 && slot.mutex.owner != self;
}

bool IsSignalled(const ObjectSlot& slot, const ThreadIdentity& self) {
  if (slot.kind == ObjectKind::kEvent) return slot.event.signalled != 0;
  if (slot.kind == ObjectKind::kSemaphore) return slot.semaphore.count > 0;
  return !HeldByOtherThread(slot, self);
}

// Takes a signalled object: resets an auto-reset event, lowers a
// semaphore's count, acquires a mutex. True when the mutex had been
// abandoned.
bool Take(ObjectSlot& slot, const ThreadIdentity& self) {
  if (slot.kind == ObjectKind::kEvent) {
    if (slot.event.manualReset == 0) slot.event.signalled = 0;
    return false;
  }
  if (slot.kind == ObjectKind::kSemaphore) {
    --slot.semaphore.count;
    return false;
  }
  slot.mutex.owner = self;
  ++slot.mutex.recursion;
  return std::exchange(slot.mutex.abandoned, 0) != 0;
}

// The result of the wait when its objects satisfy it now, taken; nullopt
// when they do not.
std::optional<DWORD> TrySatisfy(Slots slots, bool waitAll, const ThreadIdentity& self) {
  if (!waitAll) {
    for (DWORD i = 0; i < slots.size(); ++i) {
      if (IsSignalled(*slots[i], self)) {
        return (Take(*slots[i], self) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
      }
    }
    return std::nullopt;
  }
  if (!std::ranges::all_of(slots,
                           [&](const ObjectSlot* slot) { return IsSignalled(*slot, self); })) {
    return std::nullopt;
  }
  std::optional<DWORD> firstAbandoned;
  for (DWORD i = 0; i < slots.size(); ++i) {
    if (Take(*slots[i], self) && !firstAbandoned) firstAbandoned = i;
  }
  return firstAbandoned ? WAIT_ABANDONED_0 + *firstAbandoned : WAIT_OBJECT_0;
}

// Abandons the awaited mutexes whose owners ended.
void ReleaseEndedOwners(Namespace::Lock& lock, Namespace& space, Slots slots,
                        const ThreadIdentity& self) {
  for (const ObjectSlot* slot : slots) {
    if (!HeldByOtherThread(*slot, self)) continue;
    const ThreadIdentity owner = slot->mutex.owner;
    if (!platform::kernel::IsRunning(owner)) space.AbandonMutexesOf(lock, owner);
  }
}

DWORD Fail(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

DWORD Wait(std::span<const std::shared_ptr<ObjectHandle>> handles, bool waitAll,
           DWORD milliseconds) {
  Namespace& space = *handles.front()->Space();
  const ThreadIdentity& self = platform::kernel::CurrentThread();
  const bool infinite = milliseconds == INFINITE;
  const nanoseconds deadline =
      platform::ReadClock().monotonic + std::chrono::milliseconds(milliseconds);
  std::array<ObjectSlot*, MAXIMUM_WAIT_OBJECTS> slotStorage{};
  const std::span<ObjectSlot*> slots(slotStorage.data(), handles.size());
  steady_clock::time_point nextOwnerCheck = steady_clock::time_point::min();
  nanoseconds timeLeft{};
  {
    Namespace::Lock lock(space);
    for (;;) {
      // A terminated thread takes nothing more and waits no longer. The
      // TerminateThread that raised its stop also signalled the thread's
      // handle in this namespace, which woke this wait.
      if (platform::IsCurrentThreadStopped()) return Fail(ERROR_OPERATION_ABORTED);
      for (std::size_t i = 0; i < handles.size(); ++i) {
        slots[i] = handles[i]->Resolve(lock);
        if (slots[i] == nullptr) return WAIT_FAILED;
      }
      if (steady_clock::now() >= nextOwnerCheck) {
        ReleaseEndedOwners(lock, space, slots, self);
        nextOwnerCheck = steady_clock::now() + kOwnerPoll;
      }
      if (const std::optional<DWORD> result = TrySatisfy(slots, waitAll, self)) return *result;

      nanoseconds limit = nanoseconds::max();
      if (!infinite) {
        timeLeft = deadline - platform::ReadClock().monotonic;
        if (timeLeft <= nanoseconds::zero()) return WAIT_TIMEOUT;
        limit = platform::HostTimeFor(timeLeft);
        // On the virtual clock the time-out passes at once, as a Sleep would.
        if (limit == nanoseconds::zero()) break;
      }
      if (std::ranges::any_of(
              slots, [&](const ObjectSlot* slot) { return HeldByOtherThread(*slot, self); })) {
        limit = std::min<nanoseconds>(limit, kOwnerPoll);
      }
      lock.AwaitChange(limit);
    }
  }
  platform::PassTime(timeLeft);
  return WAIT_TIMEOUT;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (handles == nullptr || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  std::array<std::shared_ptr<ObjectHandle>, MAXIMUM_WAIT_OBJECTS> waited;
  for (DWORD i = 0; i < count; ++i) {
    waited[i] = platform::kernel::FindObjectHandle(
        handles[i], {ObjectKind::kEvent, ObjectKind::kMutex, ObjectKind::kSemaphore}, SYNCHRONIZE);
    if (waited[i] == nullptr) return WAIT_FAILED;
    if (waited[i]->Space() != waited[0]->Space()) return Fail(ERROR_INVALID_PARAMETER);
    for (DWORD j = 0; waitAll && j < i; ++j) {
      if (waited[j]->Object() == waited[i]->Object()) return Fail(ERROR_INVALID_PARAMETER);
    }
  }
  return Wait(std::span(waited.data(), count), waitAll != FALSE, milliseconds);
}
