/*
 * Sends WM_COMMAND and WM_NOTIFY to the control's parent and waits for it to handle them.
 */
#include "controls/common/ParentNotifications.h"

namespace platform::user32::controls {

void NotifyParent(HWND control, WORD code) {
  const int id = GetDlgCtrlID(control);
  // The mask keeps a negative id out of the code's half: -1 becomes 0xFFFF instead of setting
  // every higher bit.
  SendMessageW(GetParent(control), WM_COMMAND,
               static_cast<WPARAM>(id & 0xFFFF) | (static_cast<WPARAM>(code) << 16),
               reinterpret_cast<LPARAM>(control));
}

LRESULT SendNotify(HWND control, NMHDR& header) {
  header.hwndFrom = control;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  return SendMessageW(GetParent(control), WM_NOTIFY, header.idFrom,
                      reinterpret_cast<LPARAM>(&header));
}

}  // namespace platform::user32::controls
