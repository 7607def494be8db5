// What a control tells its parent: WM_COMMAND notifications with the
// control's id in the low word and the code in the high word, and WM_NOTIFY
// records of the common controls.
#pragma once

#include "platform/CommCtrl.h"
#include "platform/WinUser.h"

namespace platform::user32::controls {

void NotifyParent(HWND control, WORD code);

// Fills in the header's sender and id, then sends it; gives the parent's answer.
LRESULT SendNotify(HWND control, NMHDR& header);

}  // namespace platform::user32::controls
