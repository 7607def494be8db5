// The dialog manager's calls on a dialog and its controls.
#include <utility>

#include "controls/common/SystemBrush.h"
#include "core/WindowManager.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinUserControls.h"

namespace {

using platform::user32::Fail;

// The answer of an ordinary message, which a dialog procedure leaves in
// DWLP_MSGRESULT; these few answer with the procedure's own result (for the
// colour queries, the brush).
bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG ||
         (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

HFONT DialogFont(HWND dialog) {
  platform::user32::WindowManager& manager = platform::user32::WindowManager::Instance();
  platform::user32::WindowManager::Lock lock(manager.Mutex());
  const platform::user32::Window* window = manager.Find(dialog);
  return window == nullptr ? nullptr : window->dialogFont;
}

// The font goes with the dialog, after its controls (which drew with it)
// are gone.
void DeleteDialogFont(HWND dialog) {
  HFONT font = nullptr;
  {
    platform::user32::WindowManager& manager = platform::user32::WindowManager::Instance();
    platform::user32::WindowManager::Lock lock(manager.Mutex());
    platform::user32::Window* window = manager.Find(dialog);
    if (window != nullptr) font = std::exchange(window->dialogFont, nullptr);
  }
  if (font != nullptr) DeleteObject(font);
}

bool TakesTab(HWND control) {
  return IsWindowVisible(control) && IsWindowEnabled(control) &&
         (GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0;
}

// The dialog's control that holds the focus, or holds the window that does;
// null when the focus is elsewhere.
HWND FocusedControl(HWND dialog) {
  HWND window = GetFocus();
  while (window != nullptr && GetParent(window) != dialog) window = GetParent(window);
  return window;
}

// The control after `current` (from the first when null) in the dialog's
// tab order, the order of its children, that takes Tab; round from the
// last to the first. Null when none does.
HWND NextTabStop(HWND dialog, HWND current) {
  const HWND first = GetWindow(dialog, GW_CHILD);
  HWND control = current != nullptr ? GetWindow(current, GW_HWNDNEXT) : first;
  bool wrapped = false;
  for (;;) {
    if (control == nullptr) {
      if (wrapped || first == nullptr) return nullptr;
      wrapped = true;
      control = first;
    }
    if (TakesTab(control)) return control;
    if (control == current) return nullptr;
    control = GetWindow(control, GW_HWNDNEXT);
  }
}

// A dialog's background is the brush its procedure answers to
// WM_CTLCOLORDLG, or the system's button face.
LRESULT EraseDialog(HWND dialog, HDC context) {
  if (context == nullptr) return 0;
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG,
                                                     reinterpret_cast<WPARAM>(context),
                                                     reinterpret_cast<LPARAM>(dialog)));
  if (brush == nullptr) brush = platform::user32::controls::SystemBrush(COLOR_BTNFACE);
  RECT client{};
  GetClientRect(dialog, &client);
  FillRect(context, &client, brush);
  return 1;
}

// The dialog procedure's answer, or the dialog manager's own.
LRESULT AnswerDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (procedure != nullptr) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = procedure(dialog, message, wParam, lParam);
    if (AnswersDirectly(message)) return handled;
    if (handled != 0) return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
  }
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(DialogFont(dialog));
    case WM_ERASEBKGND:
      return EraseDialog(dialog, reinterpret_cast<HDC>(wParam));
    // Closing a dialog is the same as its cancel button; what that does is
    // the dialog procedure's choice.
    case WM_CLOSE:
      SendMessageW(dialog, WM_COMMAND, IDCANCEL,
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = AnswerDialogMessage(dialog, message, wParam, lParam);
  // Whatever the procedure answers, the dialog's font goes with the dialog.
  if (message == WM_NCDESTROY) DeleteDialogFont(dialog);
  return result;
}

HWND GetDlgItem(HWND dialog, int id) {
  platform::user32::WindowManager& manager = platform::user32::WindowManager::Instance();
  platform::user32::WindowManager::Lock lock(manager.Mutex());
  const platform::user32::Window* window = manager.FindOrFail(dialog);
  if (window == nullptr) return nullptr;
  for (HWND handle : window->children) {
    const platform::user32::Window* child = manager.Find(handle);
    if (child != nullptr && child->id == id) return handle;
  }
  return Fail<HWND>(ERROR_CONTROL_ID_NOT_FOUND, nullptr);
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtrW(window, GWLP_ID)); }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  if (platform::FaultSeamHit(platform::FaultSeam::kSetDlgItemText)) {
    return Fail<BOOL>(platform::LastFaultSeamError(), FALSE);
  }
  const HWND control = GetDlgItem(dialog, id);
  return control == nullptr ? FALSE : SetWindowTextW(control, text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
  if (text != nullptr && size > 0) text[0] = L'\0';
  const HWND control = GetDlgItem(dialog, id);
  return control == nullptr ? 0 : static_cast<UINT>(GetWindowTextW(control, text, size));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control == nullptr ? 0 : SendMessageW(control, message, wParam, lParam);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
  if (message == nullptr || !IsWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (message->message == WM_KEYDOWN &&
      (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE)) {
    const int command = message->wParam == VK_RETURN ? IDOK : IDCANCEL;
    SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(command),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, command)));
    return TRUE;
  }
  if (message->message == WM_KEYDOWN && message->wParam == VK_TAB) {
    if (const HWND next = NextTabStop(dialog, FocusedControl(dialog))) SetFocus(next);
    return TRUE;
  }
  TranslateMessage(message);
  DispatchMessageW(message);
  return TRUE;
}
