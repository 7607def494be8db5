// Threads started through CreateThread: a host thread each, a record of its
// state, and an event of the shared namespace that its handles stand for.
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "objects/ObjectHandle.h"
#include "platform/ThreadStop.h"
#include "platform/WinError.h"
#include "platform/WinHandle.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"

namespace {

using platform::kernel::FindObjectHandle;
using platform::kernel::ObjectKind;

struct ThreadRecord {
  std::mutex mutex;
  std::condition_variable changed;
  DWORD suspendCount = 0;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;
  bool returned = false;
  DWORD threadId = 0;
  // The thread's own handle of its end event, which it signals and closes.
  HANDLE endEvent = nullptr;
  // Raised by TerminateThread: the thread's Sleep and waits end at once.
  std::shared_ptr<platform::ThreadStop> stop;
};

thread_local ThreadRecord* currentRecord = nullptr;

struct EndHandlers {
  std::mutex mutex;
  std::vector<void (*)()> handlers;
};

// Never destroyed, like the registry below: a thread may end, and a static's
// destructor wait for it, after the process's static destructors began.
EndHandlers& Handlers() {
  static EndHandlers* const handlers = new EndHandlers;
  return *handlers;
}

void RunEndHandlers() {
  std::vector<void (*)()> handlers;
  {
    std::lock_guard lock(Handlers().mutex);
    handlers = Handlers().handlers;
  }
  for (const auto handler : handlers) handler();
}

// Records by the end event's object in the namespace: every duplicate of a
// thread handle names the same object, told apart from a later object in
// the same slot (or of a later namespace at the same address) by its serial
// and its namespace.
class ThreadRegistry {
 public:
  void Add(const platform::kernel::ObjectHandle& handle, std::shared_ptr<ThreadRecord> record) {
    std::lock_guard lock(mutex_);
    records_.insert_or_assign(KeyOf(handle), Entry{handle.Space(), std::move(record)});
  }

  std::shared_ptr<ThreadRecord> FindRunning(DWORD threadId) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, entry] : records_) {
      std::lock_guard recordLock(entry.record->mutex);
      if (entry.record->threadId == threadId && !entry.record->returned) return entry.record;
    }
    return nullptr;
  }

  std::shared_ptr<ThreadRecord> Find(HANDLE handle) {
    const auto object = FindObjectHandle(handle, {ObjectKind::kEvent}, SYNCHRONIZE);
    if (object != nullptr) {
      std::lock_guard lock(mutex_);
      const auto found = records_.find(KeyOf(*object));
      if (found != records_.end() && found->second.space.lock() == object->Space())
        return found->second.record;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }

 private:
  using Key = std::tuple<const void*, std::uint32_t, std::uint64_t>;
  struct Entry {
    std::weak_ptr<platform::kernel::Namespace> space;
    std::shared_ptr<ThreadRecord> record;
  };

  static Key KeyOf(const platform::kernel::ObjectHandle& handle) {
    return {handle.Space().get(), handle.Object(), handle.Serial()};
  }

  std::mutex mutex_;
  std::map<Key, Entry> records_;
};

ThreadRegistry& Registry() {
  static ThreadRegistry* const registry = new ThreadRegistry;
  return *registry;
}

void Run(const std::shared_ptr<ThreadRecord>& record, LPTHREAD_START_ROUTINE start,
         LPVOID parameter) {
  bool runs = false;
  {
    std::unique_lock lock(record->mutex);
    record->changed.wait(lock, [&] { return record->suspendCount == 0 || record->terminated; });
    runs = !record->terminated;
  }
  DWORD result = 0;
  if (runs) {
    currentRecord = record.get();
    result = start(parameter);
    RunEndHandlers();
    currentRecord = nullptr;
  }
  std::lock_guard lock(record->mutex);
  if (!record->terminated) {
    record->exitCode = result;
    SetEvent(record->endEvent);
  }
  CloseHandle(std::exchange(record->endEvent, nullptr));
  record->returned = true;
  record->changed.notify_all();
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES /*attributes*/, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD threadId) {
  (void)stackSize;  // host threads take the host's default stack
  if (start == nullptr || (flags & ~CREATE_SUSPENDED) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (handle == nullptr) return nullptr;
  try {
    auto record = std::make_shared<ThreadRecord>();
    record->suspendCount = (flags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    HANDLE own = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      CloseHandle(handle);
      return nullptr;
    }
    record->endEvent = own;
    Registry().Add(*FindObjectHandle(handle, {ObjectKind::kEvent}, 0), record);
    // The id is the host thread's, known once it runs; the creator waits
    // for it so that it can hand it out.
    std::promise<DWORD> started;
    std::future<DWORD> id = started.get_future();
    std::thread([record, start, parameter, &started] {
      {
        std::lock_guard lock(record->mutex);
        record->threadId = GetCurrentThreadId();
        record->stop = platform::CurrentThreadStop();
      }
      started.set_value(GetCurrentThreadId());
      Run(record, start, parameter);
    }).detach();
    const DWORD newId = id.get();
    if (threadId != nullptr) *threadId = newId;
    return handle;
  } catch (const std::system_error&) {
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  } catch (const std::bad_alloc&) {
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

DWORD ResumeThread(HANDLE thread) {
  const auto record = Registry().Find(thread);
  if (record == nullptr) return static_cast<DWORD>(-1);
  std::lock_guard lock(record->mutex);
  const DWORD before = record->suspendCount;
  if (before > 0 && --record->suspendCount == 0) record->changed.notify_all();
  return before;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  const auto record = Registry().Find(thread);
  if (record == nullptr) return FALSE;
  if (exitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(record->mutex);
  *exitCode = record->exitCode;
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  const auto record = Registry().Find(thread);
  if (record == nullptr) return FALSE;
  std::lock_guard lock(record->mutex);
  if (record->exitCode != STILL_ACTIVE || record->terminated) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  record->terminated = true;
  record->exitCode = exitCode;
  // Raised before the handle is signalled, so that a wait of the thread
  // that this signal wakes finds its stop raised.
  platform::RaiseThreadStop(*record->stop);
  SetEvent(record->endEvent);
  record->changed.notify_all();
  return TRUE;
}

namespace platform {

bool IsCurrentThreadTerminated() {
  if (currentRecord == nullptr) return false;
  std::lock_guard lock(currentRecord->mutex);
  return currentRecord->terminated;
}

void AddThreadEndHandler(void (*handler)()) {
  std::lock_guard lock(Handlers().mutex);
  Handlers().handlers.push_back(handler);
}

bool IsThreadTerminated(DWORD threadId) {
  const auto record = Registry().FindRunning(threadId);
  if (record == nullptr) return false;
  std::lock_guard lock(record->mutex);
  return record->terminated;
}

DWORD WaitForThreadEnd(HANDLE thread, DWORD milliseconds) {
  const auto record = Registry().Find(thread);
  if (record == nullptr) return WAIT_FAILED;
  std::unique_lock lock(record->mutex);
  const auto returned = [&] { return record->returned; };
  if (milliseconds == INFINITE) {
    record->changed.wait(lock, returned);
    return WAIT_OBJECT_0;
  }
  return record->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), returned)
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

}  // namespace platform
