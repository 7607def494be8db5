#include "paint/WindowSurface.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/Coordinates.h"

namespace platform::user32 {

namespace {

// On one axis: where the kept part of a window of `length` at `start` on a
// screen of `screen` begins in the window, and how long it is.
// A window whose placement a handler turned inside out keeps nothing.
std::pair<LONG, LONG> KeptSpan(LONG start, LONG length, LONG screen) {
  const LONG whole = std::max(length, LONG{0});
  const LONG kept = std::clamp(whole, LONG{0}, screen);
  const std::int64_t screenStart = -std::int64_t{start};
  return {static_cast<LONG>(std::clamp<std::int64_t>(screenStart, 0, whole - kept)), kept};
}

bool Holds(HBITMAP bitmap, POINT origin, const RECT& part) {
  BITMAP held{};
  return GetObjectW(bitmap, sizeof(held), &held) == sizeof(held) && origin.x == part.left &&
         origin.y == part.top && held.bmWidth == std::max(LONG{1}, part.right - part.left) &&
         held.bmHeight == std::max(LONG{1}, part.bottom - part.top);
}

// Replaces `bitmap`, which holds the window from `origin`, by a surface for
// `part` with what both hold; false, both unchanged, when it holds the part
// already or no new surface can be had.
bool Refit(HBITMAP& bitmap, POINT& origin, const RECT& part) {
  if (Holds(bitmap, origin, part)) return false;
  const HBITMAP refitted = NewWindowSurface(part.right - part.left, part.bottom - part.top);
  if (refitted == nullptr) return false;
  const HDC from = CreateCompatibleDC(nullptr);
  const HDC to = CreateCompatibleDC(nullptr);
  if (from != nullptr && to != nullptr) {
    const HGDIOBJ previousFrom = SelectObject(from, bitmap);
    const HGDIOBJ previousTo = SelectObject(to, refitted);
    BitBlt(to, 0, 0, part.right - part.left, part.bottom - part.top, from, part.left - origin.x,
           part.top - origin.y, SRCCOPY);
    SelectObject(from, previousFrom);
    SelectObject(to, previousTo);
  }
  if (from != nullptr) DeleteDC(from);
  if (to != nullptr) DeleteDC(to);
  DeleteObject(std::exchange(bitmap, refitted));
  origin = POINT{part.left, part.top};
  return true;
}

}  // namespace

HBITMAP NewWindowSurface(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                    std::max(1, width),
                    -std::max(1, height),
                    1,
                    32,
                    BI_RGB,
                    0,
                    0,
                    0,
                    0,
                    0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

RECT KeptPart(const RECT& window, SIZE screen) {
  const auto [left, width] = KeptSpan(window.left, window.right - window.left, screen.cx);
  const auto [top, height] = KeptSpan(window.top, window.bottom - window.top, screen.cy);
  return RECT{left, top, left + width, top + height};
}

bool RefitSurfaces(WindowManager& manager, Window& window) {
  LayeredState& layered = window.layered;
  if (layered.look != nullptr) {
    // No context draws into a look: it follows at once.
    const RECT spread = RectAt(POINT{window.rect.left, window.rect.top}, layered.lookSize);
    Refit(layered.look, layered.lookOrigin, KeptPart(spread, manager.screen));
  }
  if (window.bitmap == nullptr) return false;
  window.refitWhenDrawn = window.drawing > 0;
  if (window.refitWhenDrawn) return false;
  return Refit(window.bitmap, window.bitmapOrigin, KeptPart(window.rect, manager.screen));
}

}  // namespace platform::user32
