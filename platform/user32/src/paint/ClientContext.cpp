#include "paint/ClientContext.h"

#include <algorithm>

#include "core/Coordinates.h"
#include "paint/WindowSurface.h"
#include "platform/BitmapViews.h"
#include "platform/WinError.h"

namespace platform::user32 {

namespace {

RECT ClientRect(const Window& window) {
  const SIZE size = ClientSize(window);
  return RECT{0, 0, size.cx, size.cy};
}

// The client area of `window` in the top-level bitmap, whose (0, 0) lies at
// `bitmapOrigin` on the screen.
RECT ClientInBitmap(WindowManager& manager, const Window& window, POINT bitmapOrigin) {
  const POINT origin = ClientOrigin(manager, window);
  RECT area = ClientRect(window);
  OffsetRect(&area, origin.x - bitmapOrigin.x, origin.y - bitmapOrigin.y);
  return area;
}

// The top-level bitmap's pixels, in its coordinates.
RECT BitmapRect(const Window& top) {
  BITMAP bitmap{};
  GetObjectW(top.bitmap, sizeof(bitmap), &bitmap);
  return RECT{0, 0, bitmap.bmWidth, bitmap.bmHeight};
}

// Where the window's client origin lies in its top-level window's bitmap,
// and the part of the bitmap that the window may draw on.
struct Placement {
  POINT origin;
  RECT visible;
};

Placement PlaceInBitmap(WindowManager& manager, Window& window, const Window& top) {
  const POINT topOrigin = ScreenOrigin(manager, top);
  const POINT bitmapOrigin = Moved(topOrigin, top.bitmapOrigin.x, top.bitmapOrigin.y);
  Placement placement{};
  placement.visible = ClientInBitmap(manager, window, bitmapOrigin);
  placement.origin = POINT{placement.visible.left, placement.visible.top};
  Window* parent = manager.Find(window.parent);
  if (parent != nullptr && (window.windowClass->style & CS_PARENTDC) != 0) {
    // The parent's client area, as far as a context whose (0, 0) is the
    // child's origin reaches: right and down from there.
    const RECT area = ClientInBitmap(manager, *parent, bitmapOrigin);
    placement.visible.right = std::max(placement.visible.right, area.right);
    placement.visible.bottom = std::max(placement.visible.bottom, area.bottom);
  }
  for (Window* ancestor = parent; ancestor != nullptr; ancestor = manager.Find(ancestor->parent)) {
    const RECT area = ClientInBitmap(manager, *ancestor, bitmapOrigin);
    IntersectRect(&placement.visible, &placement.visible, &area);
  }
  const RECT bitmap = BitmapRect(top);
  IntersectRect(&placement.visible, &placement.visible, &bitmap);
  return placement;
}

void Delete(ClientContext& context) {
  SelectObject(context.context, context.previous);
  DeleteDC(context.context);
  DeleteObject(context.bitmap);
  context = ClientContext{};
}

}  // namespace

ClientContext OpenClientContext(WindowManager& manager, Window& window) {
  Window* top = TopLevelOf(manager, window);
  if (top->bitmap == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, ClientContext{});
  const Placement placement = PlaceInBitmap(manager, window, *top);
  const RECT& visible = placement.visible;
  ClientContext opened;
  // Where nothing may be shown, the context draws into a pixel of its own
  // that nobody sees.
  opened.bitmap = IsRectEmpty(&visible) ? NewWindowSurface(1, 1)
                                        : CreateBitmapView(top->bitmap, &visible);
  opened.context = CreateCompatibleDC(nullptr);
  if (opened.bitmap == nullptr || opened.context == nullptr) {
    if (opened.context != nullptr) DeleteDC(opened.context);
    if (opened.bitmap != nullptr) DeleteObject(opened.bitmap);
    return ClientContext{};
  }
  opened.previous = SelectObject(opened.context, opened.bitmap);
  SetContextOrigin(opened.context, POINT{placement.origin.x - visible.left,
                                         placement.origin.y - visible.top});
  opened.top = top->handle;
  ++top->drawing;
  return opened;
}

bool CloseClientContext(WindowManager& manager, ClientContext& context) {
  Window* top = manager.Find(context.top);
  Delete(context);
  if (top == nullptr || --top->drawing > 0 || !top->refitWhenDrawn) return false;
  return RefitSurfaces(manager, *top);
}

void DropClientContexts(WindowManager& manager, Window& window) {
  if (window.paint.context != nullptr) CloseClientContext(manager, window.paint);
  for (ClientContext& borrowed : window.borrowed) CloseClientContext(manager, borrowed);
  window.borrowed.clear();
}

}  // namespace platform::user32
