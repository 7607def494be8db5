#include "windows/SystemClasses.h"

#include "controls/button/Button.h"
#include "controls/combobox/ComboBox.h"
#include "controls/common/ControlProcedure.h"
#include "controls/edit/Edit.h"
#include "controls/listbox/ListBox.h"
#include "controls/listview/ListView.h"
#include "controls/richedit/RichEditControl.h"
#include "controls/static/Static.h"
#include "dialogs/DialogWindows.h"
#include "platform/RichEdit.h"

namespace platform::user32 {

namespace {

void Register(WindowManager& manager, const wchar_t* name, WNDPROC procedure, int extra,
              UINT style = 0) {
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->name = name;
  windowClass->procedure = procedure;
  windowClass->windowExtra = extra;
  windowClass->style = style;
  manager.Classes().emplace(windowClass->name, std::move(windowClass));
}

}  // namespace

void RegisterSystemClasses(WindowManager& manager) {
  if (manager.FindClass(kDialogClass) != nullptr) return;
  Register(manager, kDialogClass, DefDlgProcW, DLGWINDOWEXTRA);
  Register(manager, kMessageWindowClass, DefWindowProcW, 0);
  Register(manager, L"Button", controls::ButtonProcedure, controls::kControlExtraBytes);
  Register(manager, L"Static", controls::StaticProcedure, controls::kControlExtraBytes);
  // An edit draws through its parent's context, so that a frame its page
  // draws just outside it shows.
  Register(manager, L"Edit", controls::EditProcedure, controls::kControlExtraBytes, CS_PARENTDC);
  // Pages draw frames just outside their lists, which CS_PARENTDC lets show.
  Register(manager, L"ListBox", controls::ListBoxProcedure, controls::kControlExtraBytes,
           CS_PARENTDC);
  Register(manager, L"ComboBox", controls::ComboBoxProcedure, controls::kControlExtraBytes,
           CS_PARENTDC);
  Register(manager, controls::kDroppedListClass, controls::DroppedListProcedure,
           controls::kControlExtraBytes);
  Register(manager, WC_LISTVIEWW, controls::ListViewProcedure, controls::kControlExtraBytes);
  Register(manager, RICHEDIT_CLASSW, richedit::RichEditProcedure, richedit::kRichEditExtraBytes);
}

}  // namespace platform::user32

// The common controls are system classes here, so there is nothing left to
// register; the record is checked as callers fill it in.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
