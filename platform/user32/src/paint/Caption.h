// The caption strip of a top-level window with WS_CAPTION: the window has
// no frame of its own, so the strip above its client area is drawn here,
// in the caption colours of an active or inactive window, with its title.
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

// Draws the strip into the window's bitmap; nothing for a window without a
// caption or a bitmap. Under the manager's lock.
void PaintCaption(const Window& window);

}  // namespace platform::user32
