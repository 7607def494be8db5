// The loop that moves a window while its caption is dragged.
#pragma once

#include "platform/WinUser.h"

namespace platform::user32 {

// Sends WM_ENTERSIZEMOVE, then follows the cursor with the window until the
// left button is released, and sends WM_EXITSIZEMOVE. `start` is the screen
// point of WM_NCLBUTTONDOWN.
void RunMoveLoop(HWND window, LPARAM start);

}  // namespace platform::user32
