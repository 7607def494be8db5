// Update areas and painting. BeginPaint and GetDC hand out the contexts of
// paint/ClientContext.h, and EndPaint and ReleaseDC close them; by then what
// they drew has landed in the top-level window's bitmap, clipped.
#include <algorithm>
#include <utility>

#include "core/WindowManager.h"
#include "paint/Caption.h"
#include "paint/ClientContext.h"
#include "platform/WindowContexts.h"
#include "platform/WinError.h"

namespace {

using platform::user32::Fail;
using platform::user32::Window;
using platform::user32::WindowManager;

RECT ClientRect(const Window& window) {
  const SIZE size = platform::user32::ClientSize(window);
  return RECT{0, 0, size.cx, size.cy};
}

// Adds `area` (client coordinates; null: all) to the window's update area
// and to its visible children's.
void Invalidate(WindowManager& manager, Window& window, const RECT* area, bool erase) {
  RECT part = ClientRect(window);
  // An area that misses the client area ends here, which also ends the descent into children it
  // does not reach.
  if (area != nullptr && !IntersectRect(&part, &part, area)) return;
  if (window.update) {
    // Only the bounds are kept: {0, 0, 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}.
    UnionRect(&*window.update, &*window.update, &part);
  } else {
    window.update = part;
  }
  // Once asked for, erasing stays due until BeginPaint or ValidateRect clears it, even if later
  // calls do not ask for it.
  window.eraseOnPaint = window.eraseOnPaint || erase;
  // The owning thread may be asleep in its message loop and now has a WM_PAINT to find.
  window.queue->wake.notify_all();
  for (HWND handle : window.children) {
    Window* child = manager.Find(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    RECT inChild = part;
    // A child's rect is relative to its parent's client area. For a child at (30, 20), {10, 10,
    // 50, 50} becomes {-20, -10, 20, 30}, and the child's own call cuts that to {0, 0, 20, 30} if
    // it is large enough.
    OffsetRect(&inChild, -child->rect.left, -child->rect.top);
    Invalidate(manager, *child, &inChild, erase);
  }
}

// Closes the context; a top-level window whose surface was refitted then is
// to be repainted.
void Close(WindowManager& manager, platform::user32::ClientContext& context) {
  // Taken first, because closing resets the context and its `top` with it.
  const HWND top = context.top;
  if (!platform::user32::CloseClientContext(manager, context)) return;
  if (Window* window = manager.Find(top)) Invalidate(manager, *window, nullptr, true);
}

}  // namespace

// Only marks the area, and a null `rect` marks the whole client area. The painting comes later,
// through the message loop or UpdateWindow.
BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  Invalidate(manager, *window, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  // The update area is kept as its bounds, so only a validation that covers
  // them empties it.
  const auto covers = [&](const RECT& update) {
    // `rect` is not null here, as the condition below tests that first. With an update area of {0,
    // 0, 60, 60}, validating {0, 0, 60, 30} changes nothing, and the call still returns TRUE.
    return rect->left <= update.left && rect->top <= update.top && rect->right >= update.right &&
           rect->bottom >= update.bottom;
  };
  if (rect == nullptr || (window->update && covers(*window->update))) {
    window->update.reset();
    window->eraseOnPaint = false;
  }
  return TRUE;
}

// Leaves the update area as it is. A caller that needs only the yes or no may pass a null `rect`.
BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL /*erase*/) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  if (rect != nullptr) *rect = window->update.value_or(RECT{0, 0, 0, 0});
  return window->update ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) {
  RECT area{};
  if (!IsWindow(handle)) return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Calls the procedure directly, ahead of everything in the queue. GetUpdateRect has released the
  // lock by then, so the procedure can call BeginPaint.
  if (GetUpdateRect(handle, &area, FALSE)) platform::user32::CallProcedure(handle, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  if (paint == nullptr) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
  WindowManager& manager = WindowManager::Instance();
  bool erase = false;
  HDC context = nullptr;
  {
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.FindOrFail(handle);
    if (window == nullptr) return nullptr;
    // A window has one paint context at a time. A second one would overwrite the first, which
    // could then not be closed and would hold back every later refit of the top-level bitmap.
    if (window->paint.context != nullptr) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);
    if (window->parent == nullptr) platform::user32::PaintCaption(*window);
    window->paint = platform::user32::OpenClientContext(manager, *window);
    context = window->paint.context;
    if (context == nullptr) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = window->update.value_or(RECT{0, 0, 0, 0});
    erase = window->eraseOnPaint;
    paint->fErase = erase ? TRUE : FALSE;
    // Emptied now and not in EndPaint, so that whatever is invalidated during the painting stays
    // due for the next WM_PAINT.
    window->update.reset();
    window->eraseOnPaint = false;
  }
  paint->hdc = context;
  // Sent after the block above has released the lock, since SendMessageW takes it itself. A
  // handler that returns nonzero has erased the background, so `fErase` becomes FALSE; 0 leaves
  // the erasing to the caller.
  if (erase) {
    paint->fErase = SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0
                        ? TRUE
                        : FALSE;
  }
  return context;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return FALSE;
  // The context must be the one that BeginPaint gave for this window; another leaves the open one
  // untouched.
  if (window->paint.context == nullptr || window->paint.context != paint->hdc) {
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  }
  // Resets `window->paint`, which lets the next BeginPaint through.
  Close(manager, window->paint);
  return TRUE;
}

namespace {

// Unlike BeginPaint, this can have several contexts open for one window and leaves the update area
// alone. Each is kept in `borrowed` until it is released or the window goes.
HDC GetWindowContext(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return nullptr;
  const platform::user32::ClientContext opened =
      platform::user32::OpenClientContext(manager, *window);
  if (opened.context == nullptr) return nullptr;
  window->borrowed.push_back(opened);
  return opened.context;
}

int ReleaseWindowContext(HWND handle, HDC context) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  if (window == nullptr) return 0;
  const auto found = std::ranges::find(window->borrowed, context,
                                       &platform::user32::ClientContext::context);
  if (found == window->borrowed.end()) return 0;
  // Closed before it is erased, because `found` refers to the entry in the vector and is no longer
  // valid afterwards.
  Close(manager, *found);
  window->borrowed.erase(found);
  return 1;
}

// The GDI layer hands a window's GetDC and ReleaseDC to this layer, which
// knows where the window lies, from the moment the layer is loaded.
[[maybe_unused]] const bool windowContextsInstalled =
    (platform::SetWindowContexts({GetWindowContext, ReleaseWindowContext}), true);

}  // namespace
