// The screen from the top-level windows: their order, and one compositor
// layer for each.
#include <vector>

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

platform::gdi::ComposeLayer LayerOf(const Window& window) {
  const auto& layered = window.layered;
  const bool isLayered = (window.exStyle & WS_EX_LAYERED) != 0;
  return platform::gdi::ComposeLayer{
      .pixels = layered.look != nullptr ? layered.look : window.bitmap,
      .x = window.rect.left,
      .y = window.rect.top,
      .region = layered.region,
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
  if (only != nullptr) {
    Window* window = manager.FindOrFail(only);
    if (window == nullptr) return FALSE;
    window = platform::user32::TopLevelOf(manager, *window);
    if (window->bitmap == nullptr) return user32::Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    layers.push_back(LayerOf(*window));
  } else {
    for (const Window* window : BottomUp(manager)) layers.push_back(LayerOf(*window));
  }
  return gdi::ComposeLayers(screen, layers.data(), layers.size());
}

}  // namespace platform
