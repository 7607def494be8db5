#include "monitor/MonitorWindow.h"

#include "ScannerModule.h"
#include "monitor/DeviceMonitor.h"
#include "platform/WinModule.h"

namespace sensorhub {
namespace {

constexpr const char* kClassName = "sslDummyMonitorWnd";
// The system colour index the class's background names.
constexpr LONG_PTR kBackgroundBrush = 6;

LRESULT CALLBACK MonitorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != SCANNER_MONITOR_MESSAGE) return DefWindowProcW(window, message, wParam, lParam);
  DeviceMonitor().Deliver(static_cast<LONG>(wParam), reinterpret_cast<BSTR>(lParam));
  return 0;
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
