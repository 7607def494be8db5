// The colours a control paints with: it asks its parent with the
// WM_CTLCOLOR* message of its kind, which sets the context's text and
// background colours and gives the brush for the background. A parent that
// does not answer with a brush leaves the system's window colours.
#pragma once

#include "platform/GdiDrawing.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// The brush of a system colour: FillRect and FrameRect take the colour's
// index plus one in a brush's place, so no brush needs making or deleting.
inline HBRUSH SystemColourBrush(int colour) {
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(colour + 1));
}

// `painted` is the window whose handle goes out as lParam (a control's own
// dropped list names itself), `asked` the window whose parent is asked.
HBRUSH QueryControlColours(HWND asked, HWND painted, HDC dc, UINT message);

}  // namespace platform::user32::controls
