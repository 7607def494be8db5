#include "windows/SystemClasses.h"

#include "controls/richedit/RichEditControl.h"
#include "dialogs/DialogWindows.h"
#include "platform/RichEdit.h"

namespace platform::user32 {

namespace {

WPARAM CheckState(HWND handle) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.Find(handle);
  return window == nullptr ? BST_UNCHECKED : window->checkState;
}

void SetCheckState(HWND handle, WPARAM state) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  if (Window* window = manager.Find(handle)) window->checkState = state;
}

// A push button, check box or radio button: it keeps its check state and
// tells its parent of a click.
LRESULT ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return static_cast<LRESULT>(CheckState(button));
    case BM_SETCHECK:
      SetCheckState(button, wParam);
      return 0;
    case WM_LBUTTONUP: {
      const DWORD kind = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE)) & 0xF;
      if (kind == BS_AUTOCHECKBOX)
        SetCheckState(button, CheckState(button) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      if (kind == BS_AUTORADIOBUTTON) SetCheckState(button, BST_CHECKED);
      const int id = GetDlgCtrlID(button);
      SendMessageW(GetParent(button), WM_COMMAND,
                   static_cast<WPARAM>(id & 0xFFFF) | (WPARAM{BN_CLICKED} << 16),
                   reinterpret_cast<LPARAM>(button));
      return 0;
    }
    default:
      return DefWindowProcW(button, message, wParam, lParam);
  }
}

// The plain controls draw nothing until the controls layer gives them their
// looks; they keep their text and take messages.
constexpr const wchar_t* kPlainControls[] = {L"Static", L"Edit", L"ListBox", L"ComboBox"};

void Register(WindowManager& manager, const wchar_t* name, WNDPROC procedure, int extra) {
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->name = name;
  windowClass->procedure = procedure;
  windowClass->windowExtra = extra;
  manager.Classes().emplace(windowClass->name, std::move(windowClass));
}

}  // namespace

void RegisterSystemClasses(WindowManager& manager) {
  if (manager.FindClass(kDialogClass) != nullptr) return;
  Register(manager, kDialogClass, DefDlgProcW, DLGWINDOWEXTRA);
  Register(manager, kMessageWindowClass, DefWindowProcW, 0);
  Register(manager, L"Button", ButtonProcedure, 0);
  for (const wchar_t* name : kPlainControls) Register(manager, name, DefWindowProcW, 0);
  Register(manager, RICHEDIT_CLASSW, richedit::RichEditProcedure, richedit::kRichEditExtraBytes);
}

}  // namespace platform::user32
