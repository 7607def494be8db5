// How a static shows itself, by the type in its style.
#pragma once

#include "platform/GdiText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Paints the static's update area (a WM_PAINT): text in the font, a black
// rectangle, an etched frame or the bitmap.
void PaintStatic(HWND control, HFONT font, HBITMAP bitmap);

}  // namespace platform::user32::controls
