#include "monitor/MonitorWindow.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "ScannerModule.h"
#include "monitor/DeviceMonitor.h"
#include "platform/WinModule.h"
#include "platform/WinThread.h"

namespace sensorhub {
namespace {

constexpr const char* kClassName = "sslDummyMonitorWnd";
// The system colour index the class's background names.
constexpr LONG_PTR kBackgroundBrush = 6;

// The ids of the reports the monitor posted and no window procedure took
// yet, with the window each was posted to. A thread that ends drops its
// queue unread before its windows go: the ids are then freed from here.
// Whoever takes an id out of the table frees it.
class PostedIds {
 public:
  void Add(BSTR id, HWND window) {
    std::lock_guard guard(lock_);
    windows_.emplace(id, window);
  }

  bool Take(BSTR id) {
    std::lock_guard guard(lock_);
    return windows_.erase(id) != 0;
  }

  std::size_t Count() {
    std::lock_guard guard(lock_);
    return windows_.size();
  }

  std::vector<BSTR> TakeAllOf(HWND window) {
    std::vector<BSTR> ids;
    std::lock_guard guard(lock_);
    for (auto entry = windows_.begin(); entry != windows_.end();) {
      if (entry->second != window) {
        ++entry;
        continue;
      }
      ids.push_back(entry->first);
      entry = windows_.erase(entry);
    }
    return ids;
  }

 private:
  std::mutex lock_;
  std::unordered_map<BSTR, HWND> windows_;
};

// Never destroyed: a window thread may end after static destruction began.
PostedIds& Posted() {
  static PostedIds* const posted = new PostedIds;
  return *posted;
}

// Frees the ids of the reports queued for the window, and of those the
// monitor posted to it that its thread dropped with its queue.
void FreeQueuedReports(HWND window) {
  MSG message{};
  while (PeekMessageW(&message, window, SCANNER_MONITOR_MESSAGE, SCANNER_MONITOR_MESSAGE,
                      PM_REMOVE)) {
    const auto id = reinterpret_cast<BSTR>(message.lParam);
    Posted().Take(id);
    SysFreeString(id);
  }
  for (const BSTR id : Posted().TakeAllOf(window)) SysFreeString(id);
}

LRESULT CALLBACK MonitorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SCANNER_MONITOR_MESSAGE: {
      const auto id = reinterpret_cast<BSTR>(lParam);
      Posted().Take(id);
      DeviceMonitor().Deliver(static_cast<LONG>(wParam), id, window);
      return 0;
    }
    case WM_CLOSE:
      // Posted by a stop on another thread: the window goes on its own.
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      FreeQueuedReports(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HINSTANCE LibraryInstance() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&MonitorProcedure));
}

}  // namespace

bool RegisterMonitorClass() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = MonitorProcedure;
  windowClass.hInstance = LibraryInstance();
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(kBackgroundBrush);
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

void UnregisterMonitorClass() { UnregisterClassA(kClassName, LibraryInstance()); }

HWND CreateMonitorWindow() {
  return CreateWindowExA(0, kClassName, kClassName, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, HWND_MESSAGE,
                         nullptr, LibraryInstance(), nullptr);
}

void DestroyMonitorWindow(HWND window) {
  // Only the window's own thread can destroy it; another asks it to.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  DestroyWindow(window);
}

void PostReport(HWND window, LONG kind, BSTR id) {
  // Listed first: the window's thread may take the report before the post
  // returns.
  Posted().Add(id, window);
  if (!PostMessageW(window, SCANNER_MONITOR_MESSAGE, static_cast<WPARAM>(kind),
                    reinterpret_cast<LPARAM>(id)) &&
      Posted().Take(id)) {
    SysFreeString(id);
  }
}

}  // namespace sensorhub

#if defined(GLIMRA_TEST_SEAMS)
std::size_t NTestPostedReportCount() { return sensorhub::Posted().Count(); }
#endif
