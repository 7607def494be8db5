/*
 * The window colours go onto the context before the parent is asked, because the parent sets its
 * own during the message and a later call would overwrite them.
 */
#include "controls/common/ControlColours.h"

namespace platform::user32::controls {

HBRUSH QueryControlColours(HWND asked, HWND painted, HDC dc, UINT message) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const LRESULT answer = SendMessageW(GetParent(asked), message, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(painted));
  if (answer != 0) return reinterpret_cast<HBRUSH>(answer);
  return SystemColourBrush(COLOR_WINDOW);
}

}  // namespace platform::user32::controls
