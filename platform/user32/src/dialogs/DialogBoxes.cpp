// Modal and modeless dialogs.
#include "core/WindowManager.h"
#include "dialogs/DialogWindows.h"
#include "platform/WinError.h"

namespace {

using platform::user32::CreateDialogWindow;
using platform::user32::FindDialogTemplate;

// Runs the dialog's own message loop until EndDialog. The owner is disabled
// meanwhile; whatever way the loop ends (an exception of a procedure too),
// the owner is enabled again before the dialog is destroyed, so that it
// takes the activation back.
INT_PTR RunModal(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure,
                 LPARAM initParam) {
  if (owner != nullptr && !IsWindow(owner))
    return platform::user32::Fail<INT_PTR>(ERROR_INVALID_WINDOW_HANDLE, -1);
  struct Modal {
    HWND owner;
    bool ownerDisabled = false;
    HWND dialog = nullptr;
    ~Modal() {
      if (ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
      if (dialog != nullptr && IsWindow(dialog)) DestroyWindow(dialog);
    }
  } modal{owner};
  if (owner != nullptr && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    modal.ownerDisabled = true;
  }
  modal.dialog = CreateDialogWindow(instance, dialogTemplate, owner, procedure, initParam, true);
  if (modal.dialog == nullptr) return -1;
  MSG message{};
  while (IsWindow(modal.dialog) && !platform::user32::DialogResult(modal.dialog)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The loops outside this one must still see the quit.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0 || IsDialogMessageW(modal.dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return platform::user32::DialogResult(modal.dialog).value_or(0);
}

}  // namespace

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
  const platform::DialogTemplate* found = FindDialogTemplate(instance, templateName);
  if (found == nullptr) return -1;
  return RunModal(instance, found, owner, procedure, initParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
  return RunModal(instance, dialogTemplate, owner, procedure, initParam);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
  const platform::DialogTemplate* found = FindDialogTemplate(instance, templateName);
  if (found == nullptr) return nullptr;
  return CreateDialogWindow(instance, found, owner, procedure, initParam, false);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
  return CreateDialogWindow(instance, dialogTemplate, owner, procedure, initParam, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  {
    platform::user32::WindowManager& manager = platform::user32::WindowManager::Instance();
    platform::user32::WindowManager::Lock lock(manager.Mutex());
    platform::user32::Window* window = manager.FindOrFail(dialog);
    if (window == nullptr) return FALSE;
    window->dialogResult = result;
  }
  ShowWindow(dialog, SW_HIDE);
  // Wakes the dialog's loop, wherever EndDialog was called from.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}
