// The cursor, hit testing and synthetic mouse and keyboard input.
#include <algorithm>

#include "core/Coordinates.h"
#include "core/WindowManager.h"
#include "input/Activation.h"
#include "layered/HitShape.h"
#include "platform/Clock.h"
#include "platform/WinError.h"
#include "platform/WinTime.h"

namespace {

using platform::user32::Fail;
using platform::user32::Timer;
using platform::user32::Window;
using platform::user32::WindowManager;

// The timer id that stands for a window's hover watch.
constexpr UINT_PTR kHoverTimer = ~UINT_PTR{0};

// A window that fails this is passed over together with its children, since Hit and HitChild
// descend only into windows that pass. The point then falls to the next window in the list or,
// among children, to the parent.
bool TakesInput(const Window& window) {
  return (window.style & WS_VISIBLE) != 0 && (window.style & WS_DISABLED) == 0 &&
         (window.exStyle & WS_EX_TRANSPARENT) == 0;
}

// The screen point in the coordinates of the window or client area whose
// origin is given.
POINT Within(POINT screen, POINT origin) {
  // Subtracts the origin: screen (130, 70) against origin (100, 50) gives (30, 20).
  return platform::user32::Moved(screen, -origin.x, -origin.y);
}

// The rectangle test must come first, because TakesMouseAt expects a point inside the window's
// rectangle.
bool Contains(WindowManager& manager, const Window& window, POINT screen) {
  const RECT rect = platform::user32::ScreenRect(manager, window);
  return PtInRect(&rect, screen) != FALSE &&
         platform::user32::TakesMouseAt(window, Within(screen, POINT{rect.left, rect.top}));
}

// The first child in list order that takes the point wins, and the search goes on inside it
// without coming back to its siblings. With no such child the window itself is hit.
HWND HitChild(WindowManager& manager, const Window& window, POINT screen) {
  for (HWND handle : window.children) {
    const Window* child = manager.Find(handle);
    if (child != nullptr && TakesInput(*child) && Contains(manager, *child, screen)) {
      return HitChild(manager, *child, screen);
    }
  }
  return window.handle;
}

// Null when no top-level window takes the point.
HWND Hit(WindowManager& manager, POINT screen) {
  for (HWND handle : manager.TopLevel()) {
    const Window* window = manager.Find(handle);
    if (window != nullptr && TakesInput(*window) && Contains(manager, *window, screen)) {
      return HitChild(manager, *window, screen);
    }
  }
  return nullptr;
}

// The caller holds the manager's mutex, which guards the queue. A target that no longer exists
// drops the message. The message keeps the cursor as it is now, so a later move does not change
// its `pt`.
void PostInput(WindowManager& manager, HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = manager.Find(target);
  if (window == nullptr) return;
  window->queue->posted.push_back(
      MSG{target, message, wParam, lParam, GetTickCount(), manager.cursor});
  window->queue->wake.notify_all();
}

// MAKELPARAM keeps the low 16 bits of each coordinate, so a client x of -5 is stored as 0xFFFB and
// must be read back signed, with GET_X_LPARAM.
LPARAM ClientPoint(WindowManager& manager, HWND target) {
  const Window* window = manager.Find(target);
  if (window == nullptr) return 0;
  const POINT client = Within(manager.cursor, platform::user32::ClientOrigin(manager, *window));
  return MAKELPARAM(client.x, client.y);
}

// The window that mouse input at the cursor goes to: the capture of the
// foreground thread, else the window under the cursor.
HWND MouseTarget(WindowManager& manager) {
  if (const Window* foreground = manager.Find(manager.foreground)) {
    // Capture comes before hit testing, so a drag keeps its messages when the cursor leaves the
    // window.
    if (foreground->queue->capture != nullptr) return foreground->queue->capture;
  }
  return Hit(manager, manager.cursor);
}

void StopHoverWatch(Window& window) {
  std::erase_if(window.queue->timers,
                [&](const Timer& t) { return t.window == window.handle && t.id == kHoverTimer; });
}

void WatchHover(Window& window, DWORD hoverTime) {
  // Removing the old watch first leaves a window with one hover timer at most, which MoveCursor
  // relies on when it restarts the first one it finds.
  StopHoverWatch(window);
  const std::chrono::nanoseconds period = std::chrono::milliseconds(hoverTime);
  window.queue->timers.push_back(Timer{window.handle, kHoverTimer, nullptr, period,
                                       platform::ReadClock().monotonic + period, WM_MOUSEHOVER});
  window.queue->wake.notify_all();
}

}  // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(track->hwndTrack);
  if (window == nullptr) return FALSE;
  // A cancel ends just the kinds named in the flags and leaves the other running.
  if ((track->dwFlags & TME_CANCEL) != 0) {
    if ((track->dwFlags & TME_HOVER) != 0) StopHoverWatch(*window);
    if ((track->dwFlags & TME_LEAVE) != 0) window->tracking &= ~TME_LEAVE;
    return TRUE;
  }
  // Hit is asked directly, so capture does not count here, and a cursor over a child is not over
  // its parent.
  const bool under = Hit(manager, manager.cursor) == window->handle;
  if ((track->dwFlags & TME_LEAVE) != 0) {
    if (under) {
      window->tracking |= TME_LEAVE;
    } else {
      // The cursor is already outside, so the leave is posted at once: MoveCursor posts one only
      // for the window that the cursor was last over.
      PostInput(manager, window->handle, WM_MOUSELEAVE, 0, 0);
    }
  }
  // A hover request for a window not under the cursor starts nothing, yet the call still succeeds.
  if ((track->dwFlags & TME_HOVER) != 0 && under) {
    WatchHover(*window,
               track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : track->dwHoverTime);
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager::Lock lock(WindowManager::Instance().Mutex());
  *point = WindowManager::Instance().cursor;
  return TRUE;
}

// Capture plays no part here, unlike in MouseTarget.
HWND WindowFromPoint(POINT point) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return Hit(manager, point);
}

namespace platform {

void MoveCursor(POINT screen) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  // Stored before anything else, since MouseTarget, ClientPoint and PostInput all read it.
  manager.cursor = screen;
  const HWND target = MouseTarget(manager);
  if (manager.hovered != target) {
    // The window hovered before may have been destroyed since, so it is looked up again.
    if (Window* left = manager.Find(manager.hovered); left != nullptr) {
      StopHoverWatch(*left);
      if ((left->tracking & TME_LEAVE) != 0) {
        // A leave request serves once: the window must call TrackMouseEvent again to hear of the
        // next leave.
        left->tracking &= ~TME_LEAVE;
        PostInput(manager, left->handle, WM_MOUSELEAVE, 0, 0);
      }
    }
    manager.hovered = target;
  } else if (Window* still = manager.Find(target)) {
    // A hover needs the cursor to rest: a move starts the wait again.
    const auto watch =
        std::find_if(still->queue->timers.begin(), still->queue->timers.end(),
                     [&](const Timer& t) { return t.window == target && t.id == kHoverTimer; });
    // A watch of 400 ms set at 0 ms and moved over at 300 ms comes due at 700 ms.
    if (watch != still->queue->timers.end()) watch->due = ReadClock().monotonic + watch->period;
  }
  if (target != nullptr) PostInput(manager, target, WM_MOUSEMOVE, 0, ClientPoint(manager, target));
}

void PressLeftButton() {
  HWND target = nullptr;
  {
    // The lock covers just the choice of target. SendMessageW and Activate below can run window
    // procedures, which may call back into the manager.
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    target = MouseTarget(manager);
  }
  if (target == nullptr) return;
  // Activation applies to the top-level window, so the climb goes on past every WS_CHILD window.
  HWND top = target;
  while ((GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) != 0) top = GetParent(top);
  WindowManager& manager = WindowManager::Instance();
  POINT cursor{};
  GetCursorPos(&cursor);
  // The window's own procedure decides whether the press is on its caption, and so which message
  // is posted below.
  const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(cursor.x, cursor.y));
  if (GetActiveWindow() != top &&
      GetWindowThreadProcessId(top, nullptr) == GetWindowThreadProcessId(target, nullptr)) {
    platform::user32::Activate(top, WA_CLICKACTIVE);
  }
  // Taken again for the queue. Should the target have been destroyed meanwhile, PostInput drops
  // the press.
  WindowManager::Lock lock(manager.Mutex());
  if (hit == HTCAPTION) {
    // A caption press carries screen coordinates, which RunMoveLoop takes as its start; the other
    // branch sends client coordinates.
    PostInput(manager, target, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
  } else {
    PostInput(manager, target, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(manager, target));
  }
}

// The target is chosen afresh, so a window that took the capture on the press also gets the
// release, wherever the cursor is.
void ReleaseLeftButton() {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const HWND target = MouseTarget(manager);
  if (target != nullptr) PostInput(manager, target, WM_LBUTTONUP, 0, ClientPoint(manager, target));
}

namespace {

// The foreground thread's focus window, else its active window; null drops the key.
HWND KeyTarget(WindowManager& manager) {
  const Window* foreground = manager.Find(manager.foreground);
  if (foreground == nullptr) return nullptr;
  return foreground->queue->focus != nullptr ? foreground->queue->focus : foreground->queue->active;
}

}  // namespace

// Posts both halves under one lock, so no other input posted here falls between them. It posts no
// WM_CHAR; TypeCharacter does that.
void PressKey(UINT virtualKey) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const HWND target = KeyTarget(manager);
  if (target == nullptr) return;
  PostInput(manager, target, WM_KEYDOWN, virtualKey, 1);
  // The low word is a repeat count of 1; bits 30 and 31 say that the key was down and is now being
  // released.
  PostInput(manager, target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001));
}

void TypeCharacter(wchar_t character) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const HWND target = KeyTarget(manager);
  if (target != nullptr) PostInput(manager, target, WM_CHAR, static_cast<WPARAM>(character), 1);
}

}  // namespace platform
