// What a window keeps of its layered attributes and its region. It owns the
// region and the bitmap that UpdateLayeredWindow gave, and frees them with
// the window.
#pragma once

#include "platform/WinUserLayered.h"

namespace platform::user32 {

struct LayeredState {
  LayeredState() = default;
  LayeredState(const LayeredState&) = delete;
  LayeredState& operator=(const LayeredState&) = delete;
  ~LayeredState();

  // Window coordinates; null for the whole window.
  HRGN region = nullptr;
  // SetLayeredWindowAttributes: LWA_ flags, the key and the constant alpha.
  DWORD attributes = 0;
  COLORREF key = 0;
  BYTE alpha = 255;
  // UpdateLayeredWindow: the window's own look, a 32-bit DIB section, shown
  // instead of what the window paints; null until the first update. It
  // holds the look of `lookSize` from `lookOrigin` in window coordinates,
  // the part that the window keeps (paint/WindowSurface.h).
  HBITMAP look = nullptr;
  POINT lookOrigin{0, 0};
  SIZE lookSize{0, 0};
  DWORD lookFlags = 0;
  COLORREF lookKey = 0;
  BYTE lookAlpha = 255;
  BYTE lookFormat = 0;  // AC_SRC_ALPHA when the look's pixels carry alpha

  // The way the compositor draws the window and the constant alpha it
  // applies.
  gdi::LayerBlend Blend() const;
  BYTE ConstantAlpha() const;
  COLORREF Key() const;
};

}  // namespace platform::user32
