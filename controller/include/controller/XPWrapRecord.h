// What the controller shares with the XP wrap window, which lays itself over
// msgina's logon dialog: where that dialog and its user-name field are, and
// the wrap window itself. Written by the dialog procedures and the wrap
// thread, read by the UI thread; always under the controller's lock.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

struct XPWrapRecord {
  HWND msginaDialog = nullptr;
  RECT msginaDialogRect{};
  // The dialog's user-name control, 1502.
  RECT userNameRect{};
  HWND wrapWindow = nullptr;
};

// Posted to msginaDialog when the XP user name changes, so that the dialog
// fills its user-name field from the controller.
inline constexpr UINT kXPUserNameChangedMessage = 0x840B;

}  // namespace zandrel
