// CRichEditCtrl: a thin wrapper over the rich edit control's messages.
#pragma once

#include "platform/RichEdit.h"
#include "platform/mfc/Wnd.h"

struct IRichEditOleCallback;

class AFX_API CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  // The number of characters read; the stream's own error is in
  // stream.dwError.
  long StreamIn(int format, EDITSTREAM& stream) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
  }
  BOOL SetOLECallback(IRichEditOleCallback* callback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(callback)));
  }
  // The colour replaced; `useSystem` takes the system's window colour.
  COLORREF SetBackgroundColor(BOOL useSystem, COLORREF color) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, useSystem, static_cast<LPARAM>(color)));
  }
  DWORD SetEventMask(DWORD mask) {
    return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask)));
  }
};
