#include "paint/ClientContext.h"

#include <algorithm>
#include <utility>

#include "paint/WindowSurface.h"
#include "platform/WinError.h"
#include "platform/BitmapViews.h"

namespace platform::user32 {

namespace {

RECT ClientRect(const Window& window) {
  const SIZE size = ClientSize(window);
  return RECT{0, 0, size.cx, size.cy};
}

// Where the window's client area lies in its top-level window's bitmap, how
// far its context reaches, and the part of that which may be drawn on; all
// in the bitmap's coordinates.
struct Placement {
  POINT origin;
  RECT reach;
  RECT visible;
};

// The client area of `window` in the bitmap of the top-level window whose
// screen origin is `topOrigin`.
RECT ClientInBitmap(WindowManager& manager, const Window& window, POINT topOrigin) {
  const POINT origin = ClientOrigin(manager, window);
  RECT area = ClientRect(window);
  OffsetRect(&area, origin.x - topOrigin.x, origin.y - topOrigin.y);
  return area;
}

// The top-level bitmap's pixels, in its coordinates.
RECT BitmapRect(const Window& top) {
  BITMAP bitmap{};
  GetObjectW(top.bitmap, sizeof(bitmap), &bitmap);
  return RECT{0, 0, bitmap.bmWidth, bitmap.bmHeight};
}

Placement PlaceInBitmap(WindowManager& manager, Window& window) {
  const Window* top = TopLevelOf(manager, window);
  const POINT topOrigin = ScreenOrigin(manager, *top);
  Placement placement{};
  placement.visible = ClientInBitmap(manager, window, topOrigin);
  placement.origin = POINT{placement.visible.left, placement.visible.top};
  placement.reach = placement.visible;
  Window* parent = manager.Find(window.parent);
  if (parent != nullptr && (window.windowClass->style & CS_PARENTDC) != 0) {
    // The parent's client area, as far as a context whose (0, 0) is the
    // child's origin reaches: right and down from there.
    placement.visible = ClientInBitmap(manager, *parent, topOrigin);
    placement.reach.right = std::max(placement.reach.right, placement.visible.right);
    placement.reach.bottom = std::max(placement.reach.bottom, placement.visible.bottom);
  }
  for (Window* ancestor = parent; ancestor != nullptr; ancestor = manager.Find(ancestor->parent)) {
    const RECT area = ClientInBitmap(manager, *ancestor, topOrigin);
    IntersectRect(&placement.visible, &placement.visible, &area);
  }
  IntersectRect(&placement.visible, &placement.visible, &placement.reach);
  // Nothing past the top-level bitmap can be shown, nor, from an origin left
  // of or above it (a child placed so), more than the bitmap's size; and the
  // context reaches only as far right and down as it may be shown. However
  // large the window, its context costs at most a screenful.
  const RECT bitmap = BitmapRect(*top);
  const POINT& origin = placement.origin;
  const RECT span{origin.x, origin.y, origin.x + bitmap.right, origin.y + bitmap.bottom};
  IntersectRect(&placement.visible, &placement.visible, &bitmap);
  IntersectRect(&placement.visible, &placement.visible, &span);
  const bool shown = IsRectEmpty(&placement.visible) == FALSE;
  placement.reach.right = shown ? placement.visible.right : origin.x;
  placement.reach.bottom = shown ? placement.visible.bottom : origin.y;
  return placement;
}

// Whether all that the context reaches may be shown, so that it may draw in place.
bool AllShown(const Placement& placement) {
  const RECT& shown = placement.visible;
  const RECT& reach = placement.reach;
  return shown.left == reach.left && shown.top == reach.top && shown.right == reach.right &&
         shown.bottom == reach.bottom;
}

// Copies a width x height block between two bitmaps through scratch contexts.
void CopyBlock(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX,
               int sourceY) {
  const HDC from = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(from, source);
  BitBlt(target, x, y, width, height, from, sourceX, sourceY, SRCCOPY);
  SelectObject(from, previous);
  DeleteDC(from);
}

void Delete(ClientContext& context) {
  SelectObject(context.context, context.previous);
  DeleteDC(context.context);
  DeleteObject(context.bitmap);
  context = ClientContext{};
}

}  // namespace

ClientContext OpenClientContext(WindowManager& manager, Window& window) {
  const Window* top = TopLevelOf(manager, window);
  if (top->bitmap == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, ClientContext{});
  const Placement placement = PlaceInBitmap(manager, window);
  const int width = placement.reach.right - placement.origin.x;
  const int height = placement.reach.bottom - placement.origin.y;
  ClientContext opened;
  // GDI refuses a view where the reach leaves the bitmap; the copy serves then.
  if (AllShown(placement)) {
    opened.bitmap = CreateBitmapView(top->bitmap, &placement.reach);
    if (opened.bitmap != nullptr) opened.viewed = top->bitmap;
  }
  if (opened.bitmap == nullptr) opened.bitmap = NewWindowSurface(width, height);
  opened.context = CreateCompatibleDC(nullptr);
  if (opened.bitmap == nullptr || opened.context == nullptr) {
    if (opened.context != nullptr) DeleteDC(opened.context);
    if (opened.bitmap != nullptr) DeleteObject(opened.bitmap);
    return ClientContext{};
  }
  opened.previous = SelectObject(opened.context, opened.bitmap);
  // What the window showed so far, so that a partial repaint keeps the rest.
  if (opened.viewed == nullptr) {
    CopyBlock(opened.context, 0, 0, width, height, top->bitmap, placement.origin.x,
              placement.origin.y);
  }
  return opened;
}

void CloseClientContext(WindowManager& manager, Window& window, ClientContext& context) {
  const Window* top = TopLevelOf(manager, window);
  // A view has drawn in place, unless the window got a new bitmap (it was
  // resized) while the context was open: then it is copied like a copy.
  if (context.viewed != nullptr && context.viewed == top->bitmap) {
    Delete(context);
    return;
  }
  const Placement placement = PlaceInBitmap(manager, window);
  const RECT& visible = placement.visible;
  if (top->bitmap != nullptr && !IsRectEmpty(&visible)) {
    const HDC target = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(target, top->bitmap);
    BitBlt(target, visible.left, visible.top, visible.right - visible.left,
           visible.bottom - visible.top, context.context, visible.left - placement.origin.x,
           visible.top - placement.origin.y, SRCCOPY);
    SelectObject(target, previous);
    DeleteDC(target);
  }
  Delete(context);
}

void DropClientContexts(Window& window) {
  if (window.paint.context != nullptr) Delete(window.paint);
  for (ClientContext& borrowed : window.borrowed) Delete(borrowed);
  window.borrowed.clear();
}

}  // namespace platform::user32
