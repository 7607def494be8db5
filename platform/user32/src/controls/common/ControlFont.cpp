/*
 * Remembers the font handle a control was given and puts the stock font in its place only for
 * drawing, so WM_GETFONT answers null until a font is set.
 */
#include "controls/common/ControlFont.h"

namespace platform::user32::controls {

bool ControlFont::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_GETFONT) {
    result = reinterpret_cast<LRESULT>(given_);
    return true;
  }
  if (message != WM_SETFONT) return false;
  given_ = reinterpret_cast<HFONT>(wParam);
  if (LOWORD(static_cast<ULONG_PTR>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
  result = 0;
  return true;
}

HFONT ControlFont::Get() const {
  return given_ != nullptr ? given_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace platform::user32::controls
