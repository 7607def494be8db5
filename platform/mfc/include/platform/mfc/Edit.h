// CEdit: a thin wrapper over the edit control's messages.
#pragma once

#include "platform/WinUserControls.h"
#include "platform/mfc/Wnd.h"

// Each method is one or two messages to the control's window, and the object keeps no copy of
// text, selection or modified flag. The window must therefore exist before a call can have an
// effect, and every getter asks the control afresh.
class AFX_API CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  // The selection's start and end, in characters.
  void GetSel(int& start, int& end) const {
    // The positions come back through these two variables because the message's return value packs
    // them into 16 bits each, too few for a position above 65535.
    DWORD first = 0;
    DWORD last = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
  }
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    // Setting the selection leaves the view where it was, so the caret is scrolled into sight
    // separately.
    if (!noScroll) SendMessage(EM_SCROLLCARET);
  }
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  void SetLimitText(UINT limit) { SendMessage(EM_SETLIMITTEXT, limit); }
  void SetPasswordChar(wchar_t character) { SendMessage(EM_SETPASSWORDCHAR, character); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};
