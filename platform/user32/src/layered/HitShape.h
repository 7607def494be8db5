// Which points of a window take the mouse: those inside its region and,
// for a layered window, not of its key colour nor of alpha 0.
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

// `point` is in window coordinates, inside the window's rectangle.
bool TakesMouseAt(const Window& window, POINT point);

}  // namespace platform::user32
