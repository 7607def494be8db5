#include "monitor/MonitorWindow.h"

#include "ScannerModule.h"
#include "monitor/DeviceMonitor.h"
#include "platform/WinModule.h"
#include "platform/WinThread.h"

namespace sensorhub {
namespace {

constexpr const char* kClassName = "sslDummyMonitorWnd";
// The system colour index the class's background names.
constexpr LONG_PTR kBackgroundBrush = 6;

LRESULT CALLBACK MonitorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SCANNER_MONITOR_MESSAGE:
      DeviceMonitor().Deliver(static_cast<LONG>(wParam), reinterpret_cast<BSTR>(lParam));
      return 0;
    case WM_CLOSE:
      // Posted by a stop on another thread: the window goes on its own.
      DestroyMonitorWindow(window);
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
  // Only the window's own thread can destroy it; another asks it to, and
  // the reports queued before the request are delivered (or freed) first.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return;
  }
  // Destroying the window drops its queue, and with it the ids the reports
  // carry: they are freed here first.
  MSG message{};
  while (PeekMessageW(&message, window, SCANNER_MONITOR_MESSAGE, SCANNER_MONITOR_MESSAGE,
                      PM_REMOVE)) {
    SysFreeString(reinterpret_cast<BSTR>(message.lParam));
  }
  DestroyWindow(window);
}

}  // namespace sensorhub
