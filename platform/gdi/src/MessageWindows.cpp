// Windows that take posted messages, and the queues of the threads that
// made them.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "Guarded.h"
#include "platform/WinError.h"
#include "platform/WinThread.h"
#include "platform/WinTime.h"
#include "platform/WinUser.h"

namespace {

// As many posted messages as Windows lets wait for one thread: a thread that
// never reads its queue cannot make the process grow without bound.
constexpr std::size_t kQueueLimit = 10'000;
// Handles are never reused, so that a destroyed window's handle names
// nothing; they start apart from small numbers that tests make up.
constexpr std::uintptr_t kFirstHandle = 0x20000;
constexpr std::uintptr_t kHandleStep = 4;

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

class MessageWindows {
 public:
  HWND Create() {
    std::lock_guard lock(mutex_);
    const auto window = reinterpret_cast<HWND>(kFirstHandle + kHandleStep * created_);
    owners_.emplace(window, GetCurrentThreadId());
    ++created_;
    return window;
  }

  BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(mutex_);
    const auto owner = owners_.find(window);
    if (owner == owners_.end()) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    std::deque<MSG>& queue = queues_[owner->second];
    if (queue.size() >= kQueueLimit) return Fail(ERROR_NOT_ENOUGH_QUOTA);
    queue.push_back(MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
    return TRUE;
  }

  BOOL Peek(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    std::lock_guard lock(mutex_);
    if (window != nullptr && !owners_.contains(window)) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    const auto queue = queues_.find(GetCurrentThreadId());
    if (queue == queues_.end()) return FALSE;
    const auto found = std::find_if(queue->second.begin(), queue->second.end(), [&](const MSG& m) {
      return (window == nullptr || m.hwnd == window) && InRange(m.message, first, last);
    });
    if (found == queue->second.end()) return FALSE;
    *message = *found;
    if ((remove & PM_REMOVE) != 0) {
      queue->second.erase(found);
      ForgetIfEmpty(queue);
    }
    return TRUE;
  }

  BOOL IsWindow(HWND window) {
    std::lock_guard lock(mutex_);
    return owners_.contains(window) ? TRUE : FALSE;
  }

  BOOL Destroy(HWND window) {
    std::lock_guard lock(mutex_);
    const auto owner = owners_.find(window);
    if (owner == owners_.end()) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (owner->second != GetCurrentThreadId()) return Fail(ERROR_ACCESS_DENIED);
    if (const auto queue = queues_.find(owner->second); queue != queues_.end()) {
      std::erase_if(queue->second, [&](const MSG& m) { return m.hwnd == window; });
      ForgetIfEmpty(queue);
    }
    owners_.erase(owner);
    return TRUE;
  }

 private:
  using Queues = std::map<DWORD, std::deque<MSG>>;

  // Threads come and go; only those with messages waiting keep a queue.
  void ForgetIfEmpty(Queues::iterator queue) {
    if (queue->second.empty()) queues_.erase(queue);
  }

  static BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
  }

  std::mutex mutex_;
  std::map<HWND, DWORD> owners_;
  std::uintptr_t created_ = 0;
  Queues queues_;
};

MessageWindows& Windows() {
  static MessageWindows windows;
  return windows;
}

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return platform::gdi::Guarded<BOOL>(
      FALSE, [&] { return Windows().Post(window, message, wParam, lParam); });
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  return Windows().Peek(message, window, first, last, remove);
}

BOOL IsWindow(HWND window) { return Windows().IsWindow(window); }

BOOL DestroyWindow(HWND window) { return Windows().Destroy(window); }

namespace platform {

HWND CreateMessageWindow() {
  return gdi::Guarded<HWND>(nullptr, [] { return Windows().Create(); });
}

}  // namespace platform
