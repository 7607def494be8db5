// The "Static" class: text, filled rectangles and frames, and bitmaps.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user32::controls
