// The one rule by which every framed input control picks its frame colour
// from its style record.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

// backColor while the control is hidden (or told so by WM_SHOWWINDOW, which
// arrives before the window's visibility changes), disabledTextColor while
// disabled, highlightTextColor while active (what counts as active is each
// control's own), textColor otherwise.
template <typename Style>
COLORREF StateColour(const Style& style, HWND window, bool shown, bool active) {
  if (!shown || !::IsWindowVisible(window)) return style.backColor;
  if (!::IsWindowEnabled(window)) return style.disabledTextColor;
  return active ? style.highlightTextColor : style.textColor;
}

}  // namespace zandrel
