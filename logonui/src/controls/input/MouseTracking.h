// Hover and leave tracking of the framed input controls.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

// Asks for WM_MOUSEHOVER as soon as the mouse rests (hover time 0) and for
// WM_MOUSELEAVE, so the frame follows the mouse in and out.
inline void TrackHoverAndLeave(HWND window) {
  TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, window, 0};
  ::TrackMouseEvent(&track);
}

}  // namespace zandrel
