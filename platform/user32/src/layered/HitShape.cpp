/*
 * Decides whether a point lands on a window by what the window shows there. The region is tested
 * first, then the layered style, and a pixel is read only when the blend depends on it.
 */
#include "layered/HitShape.h"

#include <optional>

#include "platform/GdiObjects.h"

namespace platform::user32 {

namespace {

// The window's pixel as the compositor shows it: its look, else what it
// painted; nullopt where the bitmap has no pixel there.
std::optional<DWORD> ShownPixel(const Window& window, POINT inWindow) {
  const bool look = window.layered.look != nullptr;
  const HBITMAP shown = look ? window.layered.look : window.bitmap;
  const POINT origin = look ? window.layered.lookOrigin : window.bitmapOrigin;
  // With a bitmap origin of (10, 0), window point (15, 5) is bitmap pixel (5, 5).
  const POINT point{inWindow.x - origin.x, inWindow.y - origin.y};
  DWORD value = 0;
  if (shown == nullptr || gdi::ReadPixelValue(shown, point, &value) == FALSE) return std::nullopt;
  return value;
}

}  // namespace

bool TakesMouseAt(const Window& window, POINT point) {
  const LayeredState& layered = window.layered;
  if (layered.region != nullptr && PtInRegion(layered.region, point.x, point.y) == FALSE)
    return false;
  if ((window.exStyle & WS_EX_LAYERED) == 0) return true;
  const gdi::LayerBlend blend = layered.Blend();
  if (blend == gdi::LayerBlend::kOpaque) return true;
  const std::optional<DWORD> pixel = ShownPixel(window, point);
  // Without a readable pixel the window still takes the mouse.
  if (!pixel) return true;
  if (blend == gdi::LayerBlend::kPerPixelAlpha) return (*pixel >> 24) != 0;
  const BYTE blue = *pixel & 0xFF, green = (*pixel >> 8) & 0xFF, red = (*pixel >> 16) & 0xFF;
  // The pixel has blue in its low byte and a COLORREF has red there: pixel 0x00FF0000 becomes
  // 0x000000FF before it is compared.
  return RGB(red, green, blue) != (layered.Key() & 0xFFFFFF);
}

}  // namespace platform::user32
