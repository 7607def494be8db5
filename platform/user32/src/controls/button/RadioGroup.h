// Radio buttons of one group: the siblings from the nearest control with
// WS_GROUP at or before a button up to the next control with WS_GROUP.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Unchecks every other radio button of the button's group (each through
// BM_SETCHECK, so a subclassed one sees it).
void UncheckGroupPeers(HWND button);

}  // namespace platform::user32::controls
