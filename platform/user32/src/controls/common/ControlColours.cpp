#include "controls/common/ControlColours.h"

#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

HBRUSH QueryControlColours(HWND asked, HWND painted, HDC dc, UINT message) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const LRESULT answer = SendMessageW(GetParent(asked), message, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(painted));
  if (answer != 0) return reinterpret_cast<HBRUSH>(answer);
  // A system colour plus one names that colour's brush.
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
}

}  // namespace platform::user32::controls
