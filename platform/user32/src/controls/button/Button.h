// The "Button" class: push buttons (owner-drawn ones included), check boxes
// (two- and three-state, push-like ones included) and radio buttons.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user32::controls
