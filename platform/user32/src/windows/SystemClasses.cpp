#include "windows/SystemClasses.h"

#include "controls/button/Button.h"
#include "controls/common/ControlProcedure.h"
#include "controls/edit/Edit.h"
#include "controls/static/Static.h"
#include "dialogs/DialogWindows.h"

namespace platform::user32 {

namespace {

// The plain controls draw nothing until the controls layer gives them their
// looks; they keep their text and take messages.
constexpr const wchar_t* kPlainControls[] = {L"ListBox", L"ComboBox"};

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
  for (const wchar_t* name : kPlainControls) Register(manager, name, DefWindowProcW, 0);
}

}  // namespace platform::user32
