#include "core/WindowManager.h"

#include <algorithm>

#include "core/Coordinates.h"
#include "platform/WinError.h"
#include "platform/WinText.h"
#include "platform/WinThread.h"
#include "platform/WinThreads.h"

namespace platform::user32 {

namespace {

// Handles are never reused, so that a destroyed window's handle names
// nothing; they start apart from small numbers that tests make up.
constexpr std::uintptr_t kFirstHandle = 0x20000;
constexpr std::uintptr_t kHandleStep = 4;

// The calling thread's queue. When the thread ends, its windows are
// destroyed, its timers stop and the messages sent to it are answered with 0.
class QueueHolder {
 public:
  ~QueueHolder() { Release(); }

  void Release() {
    if (queue_ == nullptr) return;
    WindowManager& manager = WindowManager::Instance();
    std::vector<HWND> windows;
    {
      WindowManager::Lock lock(manager.Mutex());
      queue_->ended = true;
      for (const auto& sent : queue_->sent) sent->Answer(0);
      queue_->sent.clear();
      queue_->posted.clear();
      windows = manager.WindowsOf(*queue_);
    }
    for (HWND window : windows) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    WindowManager::Lock lock(manager.Mutex());
    queue_->timers.clear();
    queue_.reset();
  }

  std::shared_ptr<ThreadQueue>& Queue() { return queue_; }

 private:
  std::shared_ptr<ThreadQueue> queue_;
};

thread_local QueueHolder holder;

// Threads that CreateThread started let go of their windows before their
// handles are signalled; others do so as their thread-local data goes.
void ReleaseThreadQueue() { holder.Release(); }

}  // namespace

WindowManager& WindowManager::Instance() {
  // Never destroyed: threads may end after static destruction has begun.
  static WindowManager* const manager = [] {
    AddThreadEndHandler(ReleaseThreadQueue);
    return new WindowManager;
  }();
  return *manager;
}

std::shared_ptr<ThreadQueue> WindowManager::CurrentQueue(Lock&) {
  std::shared_ptr<ThreadQueue>& queue = holder.Queue();
  if (queue == nullptr) {
    queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    std::erase_if(queues_, [](const std::weak_ptr<ThreadQueue>& q) { return q.expired(); });
    queues_.push_back(queue);
  }
  return queue;
}

Window* WindowManager::Find(HWND handle) {
  const auto found = windows_.find(handle);
  return found == windows_.end() ? nullptr : found->second.get();
}

Window* WindowManager::FindOrFail(HWND handle) {
  Window* window = Find(handle);
  if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

HWND WindowManager::NewHandle() {
  return reinterpret_cast<HWND>(kFirstHandle + kHandleStep * created_++);
}

void WindowManager::Add(std::unique_ptr<Window> window) {
  const HWND handle = window->handle;
  windows_.emplace(handle, std::move(window));
}

void WindowManager::Remove(HWND handle) {
  std::erase(topLevel_, handle);
  windows_.erase(handle);
}

std::vector<HWND> WindowManager::WindowsOf(const ThreadQueue& queue) const {
  std::vector<HWND> found;
  for (const auto& [handle, window] : windows_) {
    if (window->queue.get() == &queue && window->parent == nullptr) found.push_back(handle);
  }
  return found;
}

std::shared_ptr<ThreadQueue> WindowManager::QueueOf(DWORD threadId) const {
  for (const auto& queue : queues_) {
    if (auto live = queue.lock(); live != nullptr && live->threadId == threadId && !live->ended)
      return live;
  }
  return nullptr;
}

void WindowManager::BringToTop(HWND handle) {
  std::erase(topLevel_, handle);
  const Window* window = Find(handle);
  const bool topmost = window != nullptr && (window->exStyle & WS_EX_TOPMOST) != 0;
  auto place = topLevel_.begin();
  if (!topmost) {
    place = std::find_if(topLevel_.begin(), topLevel_.end(), [&](HWND other) {
      const Window* w = Find(other);
      return w == nullptr || (w->exStyle & WS_EX_TOPMOST) == 0;
    });
  }
  topLevel_.insert(place, handle);
  // Owned windows stay above their owner, so they come up with it, the
  // lowest first to keep their own order.
  std::vector<HWND> owned;
  for (HWND other : topLevel_) {
    const Window* w = Find(other);
    if (w != nullptr && w->owner == handle) owned.push_back(other);
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringToTop(*it);
}

std::shared_ptr<const WindowClass> WindowManager::FindClass(std::wstring_view name) const {
  for (const auto& [key, windowClass] : classes_) {
    if (SameName(key, name)) return windowClass;
  }
  return nullptr;
}

std::size_t WindowManager::TimerCount() const {
  std::size_t count = 0;
  for (const auto& queue : queues_) {
    if (const auto live = queue.lock()) count += live->timers.size();
  }
  return count;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

POINT ScreenOrigin(WindowManager& manager, const Window& window) {
  const POINT corner{window.rect.left, window.rect.top};
  const Window* parent = manager.Find(window.parent);
  if (parent == nullptr) return corner;
  const POINT client = ClientOrigin(manager, *parent);
  return Moved(corner, client.x, client.y);
}

POINT ClientOrigin(WindowManager& manager, const Window& window) {
  const POINT origin = ScreenOrigin(manager, window);
  return (window.style & WS_CAPTION) == WS_CAPTION ? Moved(origin, 0, kCaptionHeight) : origin;
}

RECT ScreenRect(WindowManager& manager, const Window& window) {
  return RectAt(ScreenOrigin(manager, window),
                SIZE{window.rect.right - window.rect.left, window.rect.bottom - window.rect.top});
}

SIZE ClientSize(const Window& window) {
  const LONG caption = (window.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  return SIZE{window.rect.right - window.rect.left,
              std::max<LONG>(0, window.rect.bottom - window.rect.top - caption)};
}

Window* TopLevelOf(WindowManager& manager, Window& window) {
  Window* current = &window;
  while (current->parent != nullptr) {
    Window* parent = manager.Find(current->parent);
    if (parent == nullptr) break;
    current = parent;
  }
  return current;
}

WNDPROC ProcedureOf(HWND handle) {
  const Window* window = WindowManager::Instance().Find(handle);
  return window == nullptr ? nullptr : window->procedure;
}

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window's procedure runs on its own thread: a call made on another
  // thread (a ShowWindow or EnableWindow across threads) goes as a send.
  return SendMessageW(window, message, wParam, lParam);
}

bool PassesFilter(WindowManager& manager, HWND filter, HWND handle) {
  if (filter == nullptr) return true;
  for (const Window* window = manager.Find(handle); window != nullptr;
       window = manager.Find(window->parent)) {
    if (window->handle == filter) return true;
  }
  return false;
}

void HandleSentMessages(WindowManager::Lock& lock, ThreadQueue& queue) {
  while (!queue.sent.empty()) {
    const std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    const WNDPROC procedure = ProcedureOf(sent->window);
    LRESULT result = 0;
    if (procedure != nullptr) {
      lock.unlock();
      // The answer is given even when the procedure throws, so the sender
      // never waits for it; the exception goes on in this thread.
      struct Answer {
        WindowManager::Lock& lock;
        const std::shared_ptr<SentMessage>& sent;
        LRESULT& result;
        ~Answer() {
          if (!lock.owns_lock()) lock.lock();
          sent->Answer(result);
        }
      } answer{lock, sent, result};
      result = procedure(sent->window, sent->message, sent->wParam, sent->lParam);
    } else {
      sent->Answer(0);
    }
  }
}

}  // namespace platform::user32
