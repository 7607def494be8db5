// The screen from the top-level windows: their order, and one compositor
// layer for each.
#include <vector>

#include "core/Coordinates.h"
#include "core/WindowManager.h"
#include "platform/WinError.h"
#include "platform/WinUserLayered.h"

namespace {

using platform::user32::Window;
using platform::user32::WindowManager;

bool Shown(const Window& window) {
  return (window.style & WS_VISIBLE) != 0 && !window.messageOnly && window.bitmap != nullptr;
}

// The shown top-level windows, bottom first. The manager's z-order already
// keeps the topmost band first and owned windows above their owners.
std::vector<const Window*> BottomUp(WindowManager& manager) {
  std::vector<const Window*> order;
  for (auto handle = manager.TopLevel().rbegin(); handle != manager.TopLevel().rend(); ++handle) {
    const Window* window = manager.Find(*handle);
    if (window != nullptr && Shown(*window)) order.push_back(window);
  }
  return order;
}

// The window's region moved into the coordinates of the bitmap shown, which
// holds the window from `origin`: the window's own region where that is the
// window's corner, else a copy kept in `moved`.
HRGN RegionInBitmap(HRGN region, POINT origin, std::vector<HRGN>& moved) {
  if (region == nullptr || (origin.x == 0 && origin.y == 0)) return region;
  const HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (copy == nullptr) return region;
  moved.push_back(copy);
  CombineRgn(copy, region, nullptr, RGN_COPY);
  OffsetRgn(copy, -origin.x, -origin.y);
  return copy;
}

platform::gdi::ComposeLayer LayerOf(const Window& window, std::vector<HRGN>& moved) {
  const auto& layered = window.layered;
  const bool isLayered = (window.exStyle & WS_EX_LAYERED) != 0;
  const bool look = layered.look != nullptr;
  const POINT origin = look ? layered.lookOrigin : window.bitmapOrigin;
  const POINT at = platform::user32::Moved(POINT{window.rect.left, window.rect.top}, origin.x,
                                           origin.y);
  return platform::gdi::ComposeLayer{
      .pixels = look ? layered.look : window.bitmap,
      .x = at.x,
      .y = at.y,
      .region = RegionInBitmap(layered.region, origin, moved),
      .blend = isLayered ? layered.Blend() : platform::gdi::LayerBlend::kOpaque,
      .constantAlpha = isLayered ? layered.ConstantAlpha() : BYTE{255},
      .key = layered.Key(),
  };
}

}  // namespace

namespace platform {

BOOL ComposeWindows(HBITMAP screen, HWND only) {
  WindowManager& manager = WindowManager::Instance();
  // Held while composing, so that no window's bitmap goes while it is read;
  // the compositor never calls back into the window manager.
  WindowManager::Lock lock(manager.Mutex());
  std::vector<gdi::ComposeLayer> layers;
  std::vector<HRGN> moved;
  if (only != nullptr) {
    Window* window = manager.FindOrFail(only);
    if (window == nullptr) return FALSE;
    window = platform::user32::TopLevelOf(manager, *window);
    if (window->bitmap == nullptr) return user32::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    layers.push_back(LayerOf(*window, moved));
  } else {
    for (const Window* window : BottomUp(manager)) layers.push_back(LayerOf(*window, moved));
  }
  const BOOL composed = gdi::ComposeLayers(screen, layers.data(), layers.size());
  for (HRGN region : moved) DeleteObject(region);
  return composed;
}

}  // namespace platform
