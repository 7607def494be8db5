// Activation as input causes it.
#pragma once

#include "platform/WinUser.h"

namespace platform::user32 {

// Makes the window the calling thread's active window (WM_ACTIVATE with
// `how`: WA_ACTIVE, or WA_CLICKACTIVE for a click) and brings it to the top.
// Gives the window active before.
HWND Activate(HWND window, WORD how);

}  // namespace platform::user32
