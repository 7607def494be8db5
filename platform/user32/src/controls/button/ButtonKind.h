// What a button's style makes of it.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

enum class ButtonKind { kPush, kCheckBox, kRadio, kOwnerDrawn };

inline DWORD ButtonType(DWORD style) { return style & BS_TYPEMASK; }

// Types not listed, BS_DEFPUSHBUTTON among them, count as push buttons. BS_PUSHLIKE lies outside
// the type mask, so a push-like check box is still kCheckBox.
inline ButtonKind KindOf(DWORD style) {
  switch (ButtonType(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return ButtonKind::kCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return ButtonKind::kRadio;
    case BS_OWNERDRAW:
      return ButtonKind::kOwnerDrawn;
    default:
      return ButtonKind::kPush;
  }
}

// Asks the window each time, so a style changed after creation takes effect at the next use.
inline DWORD StyleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

}  // namespace platform::user32::controls
