// The active window and the focus of each thread, the foreground window of
// the process, and mouse capture.
#include "input/Activation.h"

#include <optional>
#include <utility>

#include "core/WindowManager.h"
#include "platform/WinError.h"

namespace {

using platform::user32::Window;
using platform::user32::WindowManager;

// Swaps one of the calling thread's window slots; the window must be the
// calling thread's. Gives the one before, or nullopt for a bad window.
std::optional<HWND> Swap(HWND handle, HWND platform::user32::ThreadQueue::*slot) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const auto queue = manager.CurrentQueue(lock);
  // Null skips the ownership checks and simply empties the slot.
  if (handle != nullptr) {
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return std::nullopt;
    if (window->queue != queue) {
      SetLastError(ERROR_ACCESS_DENIED);
      return std::nullopt;
    }
  }
  // The member pointer picks the slot to change, so the active window, the focus and the capture
  // share these checks. Exchanging under the lock keeps the old value and the new one consistent.
  return std::exchange((*queue).*slot, handle);
}

}  // namespace

namespace platform::user32 {

// Changes the slot first, then the z-order and the foreground window, and sends the messages last,
// when the block holding the lock has ended, since a procedure may call back into functions that
// take it. Gives the window active before; null means either that there was none or that the
// handle was refused.
HWND Activate(HWND handle, WORD how) {
  const std::optional<HWND> before = Swap(handle, &ThreadQueue::active);
  if (!before) return nullptr;
  // Activating the active window again sends nothing and leaves the z-order alone.
  if (*before == handle) return *before;
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    // With null the thread loses its active window, but the foreground window stays as it was.
    if (handle != nullptr) {
      manager.BringToTop(handle);
      manager.foreground = handle;
    }
  }
  // The old window hears of its loss before the new one is told. It may have been destroyed since
  // it was stored, hence the check.
  if (*before != nullptr && IsWindow(*before))
    CallProcedure(*before, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
  if (handle != nullptr) CallProcedure(handle, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(*before));
  return *before;
}

}  // namespace platform::user32

HWND SetActiveWindow(HWND window) { return platform::user32::Activate(window, WA_ACTIVE); }

HWND GetActiveWindow() {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return manager.CurrentQueue(lock)->active;
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return platform::user32::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  platform::user32::Activate(window, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return manager.foreground;
}

// Works like Activate on the focus slot, without touching the z-order: the loser gets WM_KILLFOCUS
// first, then the new window WM_SETFOCUS, each naming the other. Null takes the focus away from
// the thread's windows.
HWND SetFocus(HWND handle) {
  const std::optional<HWND> before = Swap(handle, &platform::user32::ThreadQueue::focus);
  if (!before) return nullptr;
  if (*before == handle) return *before;
  if (*before != nullptr && IsWindow(*before)) {
    platform::user32::CallProcedure(*before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  }
  if (handle != nullptr)
    platform::user32::CallProcedure(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(*before), 0);
  return *before;
}

HWND GetFocus() {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return manager.CurrentQueue(lock)->focus;
}

// Null stands both for no earlier capture and for a refused window; in the second case Swap has
// set the last error.
HWND SetCapture(HWND handle) {
  return Swap(handle, &platform::user32::ThreadQueue::capture).value_or(nullptr);
}

BOOL ReleaseCapture() {
  // Swap cannot refuse null, so its result needs no look.
  Swap(nullptr, &platform::user32::ThreadQueue::capture);
  return TRUE;
}

HWND GetCapture() {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return manager.CurrentQueue(lock)->capture;
}
