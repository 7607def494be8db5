// Making and destroying windows, and the messages that go with both.
#include <algorithm>

#include "core/Coordinates.h"
#include "core/WindowManager.h"
#include "paint/ClientContext.h"
#include "paint/WindowSurface.h"
#include "platform/WinError.h"
#include "platform/WinThread.h"
#include "windows/SystemClasses.h"

namespace {

using platform::user32::Fail;
using platform::user32::Window;
using platform::user32::WindowManager;

// Turns CW_USEDEFAULT, the most negative int, into 0; used as a position it would put the window
// far off the screen.
int OrZero(int value) { return value == CW_USEDEFAULT ? 0 : value; }

// Destroys the window's descendants and the window itself, children first
// for WM_NCDESTROY, and drops what the window holds.
void Dismantle(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  std::vector<HWND> children;
  {
    WindowManager::Lock lock(manager.Mutex());
    // Works on a copy, because each child takes itself out of this list as it is dismantled.
    if (Window* window = manager.Find(handle)) children = window->children;
  }
  for (HWND child : children) {
    // The caller has already sent WM_DESTROY to this window, so the message runs downwards and
    // WM_NCDESTROY upwards. For A with child B and grandchild C the order is WM_DESTROY to A, B,
    // C, then WM_NCDESTROY to C, B, A.
    platform::user32::CallProcedure(child, WM_DESTROY, 0, 0);
    Dismantle(child);
  }
  platform::user32::CallProcedure(handle, WM_NCDESTROY, 0, 0);
  WindowManager::Lock lock(manager.Mutex());
  // Looked up afresh, since the procedures ran without the lock and may have changed or removed
  // the window.
  Window* window = manager.Find(handle);
  if (window == nullptr) return;
  // Messages and timers still waiting for the handle go with it, so that the thread does not later
  // fetch one for a window that is gone.
  std::erase_if(window->queue->posted, [&](const MSG& m) { return m.hwnd == handle; });
  std::erase_if(window->queue->timers,
                [&](const platform::user32::Timer& t) { return t.window == handle; });
  for (HWND* slot : {&window->queue->active, &window->queue->focus, &window->queue->capture}) {
    if (*slot == handle) *slot = nullptr;
  }
  if (manager.hovered == handle) manager.hovered = nullptr;
  if (manager.foreground == handle) manager.foreground = nullptr;
  if (Window* parent = manager.Find(window->parent)) std::erase(parent->children, handle);
  // The contexts go before the bitmap, as they may still draw into it.
  platform::user32::DropClientContexts(manager, *window);
  if (window->bitmap != nullptr) DeleteObject(window->bitmap);
  // Comes last: it ends the window that the pointer above refers to.
  manager.Remove(handle);
}

}  // namespace

// Builds the window under the lock, then releases it and lets the procedure accept or refuse it.
// Until manager.Add the window belongs to the local pointer; afterwards a refusal has to go
// through DestroyWindow.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
  WindowManager& manager = WindowManager::Instance();
  HWND handle = nullptr;
  {
    WindowManager::Lock lock(manager.Mutex());
    if (className == nullptr || IS_INTRESOURCE(className))
      return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    platform::user32::RegisterSystemClasses(manager);
    const auto windowClass = manager.FindClass(className);
    if (windowClass == nullptr) return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    const bool messageOnly = parent == HWND_MESSAGE;
    // HWND_MESSAGE is a marker and no real window, so it must be gone before the parent is looked
    // up. A WS_CHILD window asked for with it therefore fails in the next check as having no
    // parent.
    if (messageOnly) parent = nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) return Fail<HWND>(ERROR_TLW_WITH_WSCHILD, nullptr);
    Window* related = parent == nullptr ? nullptr : manager.FindOrFail(parent);
    if (parent != nullptr && related == nullptr) return nullptr;
    const auto queue = manager.CurrentQueue(lock);
    // A child must live on its parent's thread; an owner may belong to another.
    if (child && related->queue != queue) return Fail<HWND>(ERROR_ACCESS_DENIED, nullptr);

    auto window = std::make_unique<Window>();
    handle = window->handle = manager.NewHandle();
    window->queue = queue;
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    // WS_VISIBLE is held back until the end: SetWindowPos sends the show messages and activates
    // only when a window goes from hidden to visible.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->messageOnly = messageOnly;
    window->instance = instance;
    // Rounds the extra bytes up to whole LONG_PTR slots, zeroed: with 8-byte slots, 10 bytes give
    // (10 + 7) / 8 = 2 slots, and 0 bytes give none.
    window->extra.assign(
        (static_cast<std::size_t>(windowClass->windowExtra) + sizeof(LONG_PTR) - 1) /
            sizeof(LONG_PTR),
        0);
    if (child) {
      window->parent = parent;
      window->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menu));
      // Children stack in the order they are made, the first on top, which
      // makes a dialog's tab order its template's order.
      related->children.push_back(handle);
    } else if (related != nullptr) {
      // A window's owner is always a top-level window.
      window->owner = platform::user32::TopLevelOf(manager, *related)->handle;
    }
    window->rect = platform::user32::RectAt(
        POINT{OrZero(x), OrZero(y)}, SIZE{std::max(0, OrZero(width)), std::max(0, OrZero(height))});
    if (windowName != nullptr) window->text = windowName;
    // Only top-level windows own a surface; children and message-only windows have none.
    if (!child && !messageOnly) {
      const RECT kept = platform::user32::KeptPart(window->rect, manager.screen);
      window->bitmap =
          platform::user32::NewWindowSurface(kept.right - kept.left, kept.bottom - kept.top);
      window->bitmapOrigin = POINT{kept.left, kept.top};
      // Nothing refers to a top-level window yet, so returning here frees it whole. The last error
      // is the one NewWindowSurface set.
      if (window->bitmap == nullptr) return nullptr;
    }
    manager.Add(std::move(window));
    if (!child && !messageOnly) manager.BringToTop(handle);
  }
  // The procedure sees the position and size as the caller gave them, CW_USEDEFAULT included. The
  // struct's order puts height before width and y before x.
  CREATESTRUCTW create{
      parameter,  instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  const auto createParam = reinterpret_cast<LPARAM>(&create);
  // A zero from WM_NCCREATE or -1 from WM_CREATE refuses the window; after the first refusal
  // WM_CREATE is not sent at all.
  if (!platform::user32::CallProcedure(handle, WM_NCCREATE, 0, createParam) ||
      platform::user32::CallProcedure(handle, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed its own window while handling the messages above.
  if (!IsWindow(handle)) return nullptr;
  // Read now rather than worked out from the arguments, since WM_CREATE may have resized the
  // window.
  const SIZE client = [&] {
    WindowManager::Lock lock(manager.Mutex());
    return platform::user32::ClientSize(*manager.Find(handle));
  }();
  platform::user32::CallProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
  platform::user32::CallProcedure(handle, WM_MOVE, 0, MAKELPARAM(OrZero(x), OrZero(y)));
  if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return handle;
}

// Runs on the window's own thread only. Owned windows go first, then the window is hidden, told
// WM_DESTROY and dismantled with its children.
BOOL DestroyWindow(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  std::vector<HWND> owned;
  {
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return FALSE;
    if (window->queue->threadId != GetCurrentThreadId())
      return Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
    // A call made again from inside the messages below ends here with success, so the teardown
    // runs once.
    if (window->destroying) return TRUE;
    window->destroying = true;
    // Owned windows are gathered first and destroyed after the loop, because destroying them
    // changes the list being walked.
    for (HWND other : manager.TopLevel()) {
      const Window* candidate = manager.Find(other);
      if (candidate != nullptr && candidate->owner == handle) owned.push_back(other);
    }
  }
  for (HWND window : owned) DestroyWindow(window);
  // Hiding goes through SetWindowPos so that the window gets the usual hide messages while it
  // still exists.
  if (IsWindowVisible(handle)) {
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  platform::user32::CallProcedure(handle, WM_DESTROY, 0, 0);
  Dismantle(handle);
  return TRUE;
}

BOOL IsWindow(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  return manager.Find(handle) != nullptr ? TRUE : FALSE;
}

namespace platform {

std::size_t LiveWindowCount() {
  WindowManager::Lock lock(WindowManager::Instance().Mutex());
  return WindowManager::Instance().WindowCount();
}

std::size_t LiveTimerCount() {
  WindowManager::Lock lock(WindowManager::Instance().Mutex());
  return WindowManager::Instance().TimerCount();
}

// The bitmap stays the window's own: Dismantle deletes it, and a refit may replace it. Children
// and message-only windows give null.
HBITMAP WindowBitmap(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  return window == nullptr ? nullptr : window->bitmap;
}

}  // namespace platform
