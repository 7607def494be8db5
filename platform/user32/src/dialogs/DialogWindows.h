// Dialog windows made from template records.
#pragma once

#include <optional>

#include "platform/WinUser.h"

namespace platform::user32 {

// The class of dialog windows; the procedure is DefDlgProcW.
inline constexpr const wchar_t* kDialogClass = L"#32770";

// The template with that name in the module; null with the resource error.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCWSTR name);

// Makes the dialog and its controls and sends WM_INITDIALOG; shows it when
// the template asks to or `show` is set. Null with the error set (see
// DialogBoxParamW). Exceptions of the procedure pass through, the dialog
// then destroyed.
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                        DLGPROC procedure, LPARAM initParam, bool show);

// EndDialog's value once it was called for the dialog.
std::optional<INT_PTR> DialogResult(HWND dialog);

}  // namespace platform::user32
