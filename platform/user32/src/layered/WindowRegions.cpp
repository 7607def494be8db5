// SetWindowRgn and GetWindowRgn: the region is kept in window coordinates
// and owned by the window.
#include "core/WindowManager.h"
#include "platform/WinError.h"
#include "platform/WinUserLayered.h"

using platform::user32::Window;
using platform::user32::WindowManager;

int SetWindowRgn(HWND handle, HRGN region, BOOL /*redraw*/) {
  HRGN previous = nullptr;
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return 0;
    // A region that names nothing is refused before the old one is given up.
    RECT box{};
    if (region != nullptr && GetRgnBox(region, &box) == ERROR) return 0;
    previous = window->layered.region;
    window->layered.region = region;
  }
  if (previous != nullptr && previous != region) DeleteObject(previous);
  return 1;
}

int GetWindowRgn(HWND handle, HRGN region) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return ERROR;
  if (window->layered.region == nullptr) return ERROR;
  return CombineRgn(region, window->layered.region, nullptr, RGN_COPY);
}
