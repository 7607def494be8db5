#include "platform/WinFiberStorage.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"
#include "threads/ModuleFiberSlots.h"

namespace {

enum class SlotState : std::uint8_t { kFree, kAllocated, kFreeing };

struct Slot {
  std::atomic<SlotState> state{SlotState::kFree};
  PFLS_CALLBACK_FUNCTION callback = nullptr;
  HMODULE owner = nullptr;  // the module whose code allocated it
};

constexpr DWORD kNoSlot = FLS_OUT_OF_INDEXES;

// One thread's values. Other threads read and clear them (FlsFree), so each
// is atomic; the links and `runningSlot` change only under the lock.
struct ThreadValues {
  std::array<std::atomic<LPVOID>, FLS_MAXIMUM_AVAILABLE> values{};
  ThreadValues* next = nullptr;
  ThreadValues* previous = nullptr;
  DWORD runningSlot = kNoSlot;  // whose callback the thread runs at its end
};

struct Registry {
  std::mutex lock;
  std::condition_variable callbackReturned;
  std::array<Slot, FLS_MAXIMUM_AVAILABLE> slots;
  ThreadValues* threads = nullptr;  // those that ever set a value, still running
};

// Never destroyed: threads may end, and run their callbacks, after the
// process's static destructors.
Registry& TheRegistry() {
  alignas(Registry) static unsigned char storage[sizeof(Registry)];
  static Registry* const registry = new (storage) Registry;
  return *registry;
}

enum class ThreadStage : std::uint8_t { kUnlisted, kListed, kEnded };

// Trivially destructible, so they stay readable while the thread's other
// objects are destroyed.
thread_local ThreadValues threadValues;
thread_local ThreadStage threadStage = ThreadStage::kUnlisted;

bool IsAllocated(DWORD index) {
  return index < FLS_MAXIMUM_AVAILABLE &&
         TheRegistry().slots[index].state.load(std::memory_order_acquire) == SlotState::kAllocated;
}

// Runs the callback for one value taken from a thread's slot, with the lock
// released, and marks it running on `runner` so that FlsFree can wait for it.
void RunCallback(std::unique_lock<std::mutex>& held, DWORD index, LPVOID value,
                 ThreadValues* runner) {
  Registry& registry = TheRegistry();
  const PFLS_CALLBACK_FUNCTION callback = registry.slots[index].callback;
  if (callback == nullptr) return;
  if (runner != nullptr) runner->runningSlot = index;
  held.unlock();
  callback(value);
  held.lock();
  if (runner != nullptr) {
    runner->runningSlot = kNoSlot;
    registry.callbackReturned.notify_all();
  }
}

// The thread's end: its values are cleaned up on it, then it leaves the list.
struct ThreadEnd {
  ~ThreadEnd() {
    // As many passes as POSIX gives thread keys: a callback may set values
    // again. The last pass takes no new value, so none is left behind.
    constexpr int kPasses = 4;
    Registry& registry = TheRegistry();
    std::unique_lock held(registry.lock);
    for (int pass = 0; pass < kPasses; ++pass) {
      if (pass == kPasses - 1) threadStage = ThreadStage::kEnded;
      bool found = false;
      for (DWORD index = 0; index < FLS_MAXIMUM_AVAILABLE; ++index) {
        if (LPVOID value = threadValues.values[index].exchange(nullptr)) {
          found = true;
          RunCallback(held, index, value, &threadValues);
        }
      }
      if (!found) break;
    }
    if (threadValues.previous != nullptr) {
      threadValues.previous->next = threadValues.next;
    } else {
      registry.threads = threadValues.next;
    }
    if (threadValues.next != nullptr) threadValues.next->previous = threadValues.previous;
    threadStage = ThreadStage::kEnded;
  }
};

// Lists the calling thread once, so that FlsFree reaches its values and its
// end cleans them up; false once the thread has ended.
bool ListCallingThread() {
  if (threadStage == ThreadStage::kListed) return true;
  if (threadStage == ThreadStage::kEnded) return false;
  thread_local ThreadEnd end;
  Registry& registry = TheRegistry();
  const std::lock_guard held(registry.lock);
  threadValues.next = registry.threads;
  if (registry.threads != nullptr) registry.threads->previous = &threadValues;
  registry.threads = &threadValues;
  threadStage = ThreadStage::kListed;
  return true;
}

// FlsFree's work: false for a slot that is not allocated, or that
// `expectedOwner` (when given) did not allocate. The owner is checked under
// the lock that the freeing holds, so that a slot freed and handed to
// another module meanwhile is never freed in its place.
bool FreeSlot(DWORD index, std::optional<HMODULE> expectedOwner) {
  Registry& registry = TheRegistry();
  std::unique_lock held(registry.lock);
  if (index >= FLS_MAXIMUM_AVAILABLE) return false;
  Slot& slot = registry.slots[index];
  if (slot.state.load(std::memory_order_relaxed) != SlotState::kAllocated ||
      (expectedOwner && slot.owner != *expectedOwner)) {
    return false;
  }
  // Neither handed out again nor readable while its values are cleaned up.
  slot.state.store(SlotState::kFreeing, std::memory_order_release);
  // The list may change while a callback runs unlocked, so each value is
  // looked for from the head again.
  for (;;) {
    LPVOID value = nullptr;
    for (ThreadValues* thread = registry.threads; thread != nullptr && value == nullptr;
         thread = thread->next) {
      value = thread->values[index].exchange(nullptr);
    }
    if (value == nullptr) break;
    RunCallback(held, index, value, nullptr);
  }
  registry.callbackReturned.wait(held, [&] {
    for (const ThreadValues* thread = registry.threads; thread != nullptr; thread = thread->next) {
      if (thread->runningSlot == index && thread != &threadValues) {
        platform::FaultSeamPass(platform::FaultSeam::kFiberCallbackAwaited);
        return false;
      }
    }
    return true;
  });
  slot.callback = nullptr;
  slot.owner = nullptr;
  slot.state.store(SlotState::kFree, std::memory_order_release);
  return true;
}

}  // namespace

DWORD FlsAlloc(PFLS_CALLBACK_FUNCTION callback) {
  // Looked up before the lock: the module lookup takes the host loader's.
  const HMODULE owner = platform::ModuleFromAddress(__builtin_return_address(0));
  Registry& registry = TheRegistry();
  const std::lock_guard held(registry.lock);
  for (DWORD index = 0; index < FLS_MAXIMUM_AVAILABLE; ++index) {
    Slot& slot = registry.slots[index];
    if (slot.state.load(std::memory_order_relaxed) != SlotState::kFree) continue;
    slot.callback = callback;
    slot.owner = owner;
    slot.state.store(SlotState::kAllocated, std::memory_order_release);
    return index;
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return FLS_OUT_OF_INDEXES;
}

LPVOID FlsGetValue(DWORD index) {
  if (!IsAllocated(index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return threadValues.values[index].load(std::memory_order_acquire);
}

BOOL FlsSetValue(DWORD index, LPVOID data) {
  if (!ListCallingThread()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  // Under the lock, so that no value lands in a slot that FlsFree has
  // already swept.
  const std::lock_guard held(TheRegistry().lock);
  if (!IsAllocated(index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  threadValues.values[index].store(data, std::memory_order_release);
  return TRUE;
}

BOOL FlsFree(DWORD index) {
  if (!FreeSlot(index, std::nullopt)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

namespace platform {

void FreeFiberSlotsOf(HMODULE module) {
  for (DWORD index = 0; index < FLS_MAXIMUM_AVAILABLE; ++index) FreeSlot(index, module);
}

}  // namespace platform
