// Where a window is, its size, its place in the z-order, whether it shows
// and whether it takes input, with the messages that tell it so.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/Coordinates.h"
#include "core/WindowManager.h"
#include "paint/WindowSurface.h"
#include "platform/WinError.h"

namespace {

using platform::user32::Fail;
using platform::user32::Window;
using platform::user32::WindowManager;

// Moves the window within its parent's children or the top-level list, under the caller's lock.
// The front of the children's list is the top. Message-only windows have no place in either order.
void Restack(WindowManager& manager, Window& window, HWND insertAfter) {
  if (window.parent != nullptr) {
    Window* parent = manager.Find(window.parent);
    if (parent == nullptr) return;
    // Taken out before the new place is sought, because erasing makes iterators into the list
    // invalid. Putting A after B in A, B, C leaves B, C, then finds B, steps past it and gives B,
    // A, C. A sibling that is not found puts the window at the bottom.
    std::erase(parent->children, window.handle);
    auto place = parent->children.begin();
    if (insertAfter == HWND_BOTTOM) {
      place = parent->children.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
               insertAfter != HWND_NOTOPMOST) {
      place = std::find(parent->children.begin(), parent->children.end(), insertAfter);
      if (place != parent->children.end()) ++place;
    }
    parent->children.insert(place, window.handle);
    return;
  }
  if (window.messageOnly) return;
  // Only these two values change the topmost style; HWND_TOP and HWND_BOTTOM leave it as it is.
  if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  if (insertAfter == HWND_BOTTOM) {
    std::erase(manager.TopLevel(), window.handle);
    manager.TopLevel().push_back(window.handle);
  } else {
    manager.BringToTop(window.handle);
  }
}

}  // namespace

// Goes in four steps: work out the new place under the lock, let the procedure see and alter it,
// apply it under the lock again, then tell the procedure and repaint or activate. No message is
// sent while the function holds the lock.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowManager& manager = WindowManager::Instance();
  WINDOWPOS position{handle, insertAfter, x, y, width, height, flags};
  bool sized = false;
  bool refitted = false;
  bool shown = false;
  bool hidden = false;
  {
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return FALSE;
    const RECT old = window->rect;
    // What the flags keep is filled in from the old rectangle, so position describes the whole
    // result and the caller's values for it are ignored.
    if ((flags & SWP_NOMOVE) != 0) {
      position.x = old.left;
      position.y = old.top;
    }
    if ((flags & SWP_NOSIZE) != 0) {
      position.cx = old.right - old.left;
      position.cy = old.bottom - old.top;
    }
    position.cx = std::max(0, position.cx);
    position.cy = std::max(0, position.cy);
    sized = position.cx != old.right - old.left || position.cy != old.bottom - old.top;
    const bool visible = (window->style & WS_VISIBLE) != 0;
    // These stand for real changes: showing a visible window sends no WM_SHOWWINDOW and does not
    // activate it again.
    shown = (flags & SWP_SHOWWINDOW) != 0 && !visible;
    hidden = (flags & SWP_HIDEWINDOW) != 0 && visible;
  }
  if (shown || hidden)
    platform::user32::CallProcedure(handle, WM_SHOWWINDOW, shown ? TRUE : FALSE, 0);
  // The procedure gets the struct itself and may change the position and size in it; the rectangle
  // set below is taken from there.
  platform::user32::CallProcedure(handle, WM_WINDOWPOSCHANGING, 0,
                                  reinterpret_cast<LPARAM>(&position));
  {
    WindowManager::Lock lock(manager.Mutex());
    // Must be looked up again, as the procedure may have destroyed the window during the messages.
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return FALSE;
    window->rect = platform::user32::RectAt(POINT{position.x, position.y},
                                            SIZE{position.cx, position.cy});
    if (shown) window->style |= WS_VISIBLE;
    if (hidden) window->style &= ~WS_VISIBLE;
    if ((flags & SWP_NOZORDER) == 0) Restack(manager, *window, insertAfter);
    // The surface follows the part of the window that it keeps, which a
    // move changes too for a window larger than the screen.
    if (window->parent == nullptr) refitted = platform::user32::RefitSurfaces(manager, *window);
  }
  platform::user32::CallProcedure(handle, WM_WINDOWPOSCHANGED, 0,
                                  reinterpret_cast<LPARAM>(&position));
  // A refitted surface needs painting even when the size is unchanged, as after moving a window
  // that is larger than the screen.
  if ((shown || sized || refitted) && (flags & SWP_NOREDRAW) == 0)
    InvalidateRect(handle, nullptr, TRUE);
  // Activation comes last, once the window is in place and shown; child windows are not activated.
  if (shown && (flags & SWP_NOACTIVATE) == 0 &&
      (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD) == 0) {
    SetActiveWindow(handle);
  }
  return TRUE;
}

// Without repaint the window still gets its position messages; only the invalidation is left out.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND window, int command) {
  // Read before the change, because the result tells whether the window was visible earlier, not
  // whether the call worked.
  const BOOL wasVisible = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0 ? TRUE : FALSE;
  if (!IsWindow(window)) return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Place, size and z-order are all kept, so the zeros handed to SetWindowPos below have no
  // effect.
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  if (command == SW_HIDE) {
    flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
  } else {
    flags |= SWP_SHOWWINDOW;
    if (command == SW_SHOWNA) flags |= SWP_NOACTIVATE;
  }
  SetWindowPos(window, nullptr, 0, 0, 0, 0, flags);
  return wasVisible;
}

// The result is the earlier state, TRUE if the window was disabled; a bad handle also gives FALSE,
// with the last error set.
BOOL EnableWindow(HWND handle, BOOL enable) {
  WindowManager& manager = WindowManager::Instance();
  bool wasDisabled = false;
  {
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return FALSE;
    wasDisabled = (window->style & WS_DISABLED) != 0;
    // Nothing to change, so no WM_ENABLE: for an enabled window and enable TRUE both sides are
    // false, and FALSE is returned.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      window->style &= ~WS_DISABLED;
    } else {
      window->style |= WS_DISABLED;
    }
  }
  platform::user32::CallProcedure(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  if (rect == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  // Client coordinates start at 0, 0, so right and bottom are also the width and height.
  const SIZE size = platform::user32::ClientSize(*window);
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  if (rect == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  *rect = platform::user32::ScreenRect(manager, *window);
  return TRUE;
}

// Shifts points from one window's client coordinates to another's by the difference of their
// origins on the screen. From a client origin of 100, 50 to the screen, the point 5, 5 becomes
// 105, 55.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  for (auto [handle, origin] : {std::pair{from, &fromOrigin}, std::pair{to, &toOrigin}}) {
    // Null and the desktop mean the screen itself, whose origin stays 0, 0.
    if (handle == nullptr || handle == GetDesktopWindow()) continue;
    const Window* window = manager.FindOrFail(handle);
    // Either handle failing ends the call before a single point has been changed.
    if (window == nullptr) return 0;
    *origin = platform::user32::ClientOrigin(manager, *window);
  }
  // Both origins lie within window coordinates, so their difference fits.
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  // Null points are allowed; the caller then gets only the shift.
  for (UINT i = 0; points != nullptr && i < count; ++i)
    points[i] = platform::user32::Moved(points[i], dx, dy);
  // A shift of 0, 0 also returns 0, so the cleared last error is what tells it from a failure.
  SetLastError(ERROR_SUCCESS);
  // The shift is packed with dx in the low word and dy in the high one. Going through 16 bits
  // keeps the sign of dx out of the high word: -1 and 2 give 0x0002FFFF.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(dx)) |
                          (static_cast<std::uint32_t>(static_cast<std::uint16_t>(dy)) << 16));
}

BOOL ClientToScreen(HWND window, POINT* point) {
  // Checked here because MapWindowPoints would take a null window for the screen, and its result
  // of 0 does not by itself show a failure.
  if (point == nullptr || !IsWindow(window)) return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  MapWindowPoints(window, nullptr, point, 1);
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr || !IsWindow(window)) return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  MapWindowPoints(nullptr, window, point, 1);
  return TRUE;
}

int GetSystemMetrics(int index) {
  WindowManager& manager = WindowManager::Instance();
  // SetScreenSize may change the screen from another thread, so its size is read under the lock.
  WindowManager::Lock lock(manager.Mutex());
  switch (index) {
    case SM_CXSCREEN:
      return manager.screen.cx;
    case SM_CYSCREEN:
      return manager.screen.cy;
    case SM_CYCAPTION:
      return platform::user32::kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
      return platform::user32::kScrollBarSize;
    default:
      return 0;
  }
}

namespace platform {

// Sets the new size, at least 1 by 1, and refits the surfaces of the top-level windows to it in
// one hold of the lock.
void SetScreenSize(int width, int height) {
  WindowManager& manager = WindowManager::Instance();
  std::vector<HWND> refitted;
  {
    WindowManager::Lock lock(manager.Mutex());
    manager.screen = SIZE{std::max(1, width), std::max(1, height)};
    // A surface cut to the old screen holds more or less than the new one
    // shows: it is refitted, and repainted.
    for (HWND handle : manager.TopLevel()) {
      Window* window = manager.Find(handle);
      if (window != nullptr && user32::RefitSurfaces(manager, *window)) refitted.push_back(handle);
    }
  }
  // Repainting waits until the lock is released, and only windows whose surface was replaced need
  // it.
  for (HWND handle : refitted) InvalidateRect(handle, nullptr, TRUE);
}

}  // namespace platform
