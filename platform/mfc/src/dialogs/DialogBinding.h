// How a CDialog's window is bound to its object.
#pragma once

#include "platform/WinUser.h"

namespace platform::mfc {

// The dialog procedure of every CDialog; the object comes as WM_INITDIALOG's
// lParam.
INT_PTR DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::mfc
