// What a control asks of and tells its parent: the colours to paint with
// (WM_CTLCOLOR*), its notifications (WM_COMMAND) and the WM_NOTIFY records
// of the common controls.
#pragma once

#include "platform/CommCtrl.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Sends the WM_CTLCOLOR* `message` to the parent with the context and gives
// the brush it answers. A parent that answers none leaves the system's
// colours for the kind, which this sets on the context, with the system's
// brush (a colour index brush that FillRect takes).
HBRUSH QueryColours(HWND control, HDC context, UINT message);
// The same where the window painted is not the one whose parent is asked:
// `painted` goes out as lParam (a combo box's dropped list names itself),
// `asked`'s parent answers.
HBRUSH QueryColours(HWND asked, HWND painted, HDC context, UINT message);

// WM_COMMAND to the parent: the control's id, the code and the control.
void NotifyParent(HWND control, WORD code);

// Fills in the header's sender and id, then sends it as WM_NOTIFY; gives the
// parent's answer.
LRESULT SendNotify(HWND control, NMHDR& header);

}  // namespace platform::user32::controls
