// What a control asks of and tells its parent: the colours to paint with
// (WM_CTLCOLOR*) and its notifications (WM_COMMAND).
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Sends the WM_CTLCOLOR* `message` to the parent with the context and gives
// the brush it answers. A parent that answers none leaves the system's
// colours for the kind, which this sets on the context, with the system's
// brush (a colour index brush that FillRect takes).
HBRUSH QueryColours(HWND control, HDC context, UINT message);

// WM_COMMAND to the parent: the control's id, the code and the control.
void NotifyParent(HWND control, WORD code);

}  // namespace platform::user32::controls
