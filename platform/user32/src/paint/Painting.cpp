// Update areas and painting. A window paints through a context over a
// bitmap of its client area, which BeginPaint fills from the top-level
// window's bitmap and EndPaint copies back at the client area's place,
// clipped to the client areas of the window and its ancestors; so a child
// draws in its own coordinates and never outside itself.
#include <algorithm>
#include <utility>

#include "core/WindowManager.h"
#include "paint/WindowSurface.h"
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
  if (area != nullptr && !IntersectRect(&part, &part, area)) return;
  if (window.update) {
    UnionRect(&*window.update, &*window.update, &part);
  } else {
    window.update = part;
  }
  window.eraseOnPaint = window.eraseOnPaint || erase;
  window.queue->wake.notify_all();
  for (HWND handle : window.children) {
    Window* child = manager.Find(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    RECT inChild = part;
    OffsetRect(&inChild, -child->rect.left, -child->rect.top);
    Invalidate(manager, *child, &inChild, erase);
  }
}

// Where the window's client area lies in its top-level window's bitmap,
// and the part of it that its ancestors' client areas leave visible.
struct Placement {
  POINT origin;
  RECT visible;  // in the bitmap's coordinates
};

Placement PlaceInBitmap(WindowManager& manager, Window& window) {
  Window* top = platform::user32::TopLevelOf(manager, window);
  const POINT topOrigin = platform::user32::ScreenOrigin(manager, *top);
  const POINT client = platform::user32::ClientOrigin(manager, window);
  Placement placement{POINT{client.x - topOrigin.x, client.y - topOrigin.y}, {}};
  placement.visible = ClientRect(window);
  OffsetRect(&placement.visible, placement.origin.x, placement.origin.y);
  for (Window* ancestor = manager.Find(window.parent); ancestor != nullptr;
       ancestor = manager.Find(ancestor->parent)) {
    const POINT origin = platform::user32::ClientOrigin(manager, *ancestor);
    RECT area = ClientRect(*ancestor);
    OffsetRect(&area, origin.x - topOrigin.x, origin.y - topOrigin.y);
    IntersectRect(&placement.visible, &placement.visible, &area);
  }
  return placement;
}

}  // namespace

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
    return rect->left <= update.left && rect->top <= update.top && rect->right >= update.right &&
           rect->bottom >= update.bottom;
  };
  if (rect == nullptr || (window->update && covers(*window->update))) {
    window->update.reset();
    window->eraseOnPaint = false;
  }
  return TRUE;
}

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
    const Window* top = platform::user32::TopLevelOf(manager, *window);
    if (top->bitmap == nullptr) return Fail<HDC>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    const RECT client = ClientRect(*window);
    *paint = PAINTSTRUCT{};
    paint->rcPaint = window->update.value_or(RECT{0, 0, 0, 0});
    erase = window->eraseOnPaint;
    paint->fErase = erase ? TRUE : FALSE;
    window->update.reset();
    window->eraseOnPaint = false;
    if (window->paintContext != nullptr) return Fail<HDC>(ERROR_INVALID_PARAMETER, nullptr);

    window->paintBitmap = platform::user32::NewWindowSurface(client.right, client.bottom);
    context = CreateCompatibleDC(nullptr);
    if (window->paintBitmap == nullptr || context == nullptr) {
      if (context != nullptr) DeleteDC(context);
      if (window->paintBitmap != nullptr) DeleteObject(std::exchange(window->paintBitmap, nullptr));
      return nullptr;
    }
    window->paintPrevious = SelectObject(context, window->paintBitmap);
    window->paintContext = context;
    // What the window showed so far, so that a partial repaint keeps the rest.
    const Placement placement = PlaceInBitmap(manager, *window);
    const HDC source = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(source, top->bitmap);
    BitBlt(context, 0, 0, client.right, client.bottom, source, placement.origin.x,
           placement.origin.y, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
  }
  paint->hdc = context;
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
  if (window->paintContext == nullptr || window->paintContext != paint->hdc) {
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  }
  const Window* top = platform::user32::TopLevelOf(manager, *window);
  const Placement placement = PlaceInBitmap(manager, *window);
  const RECT& visible = placement.visible;
  if (!IsRectEmpty(&visible)) {
    const HDC target = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(target, top->bitmap);
    BitBlt(target, visible.left, visible.top, visible.right - visible.left,
           visible.bottom - visible.top, window->paintContext, visible.left - placement.origin.x,
           visible.top - placement.origin.y, SRCCOPY);
    SelectObject(target, previous);
    DeleteDC(target);
  }
  SelectObject(window->paintContext, window->paintPrevious);
  DeleteDC(std::exchange(window->paintContext, nullptr));
  DeleteObject(std::exchange(window->paintBitmap, nullptr));
  return TRUE;
}
