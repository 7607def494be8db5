// The ANSI forms of class registration: the names converted, then as the
// wide forms. Window procedures get the wide messages either way.
#include "core/WindowManager.h"
#include "platform/WinError.h"
#include "windows/AnsiText.h"

using platform::user32::AnsiText;
using platform::user32::Fail;

// Converts the two strings and copies the other fields as they are; WNDCLASSA has no small icon,
// so that one is null. The checks on the procedure and the class name are left to
// RegisterClassExW.
ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr) return Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
  const AnsiText name(windowClass->lpszClassName);
  const AnsiText menu(windowClass->lpszMenuName);
  // Text that failed to convert reads as an empty string from Get, so it has to be stopped here or
  // the class would be registered under an empty name.
  if (!name.Valid() || !menu.Valid()) return Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
  const WNDCLASSEXW wide = {.cbSize = sizeof(WNDCLASSEXW),
                            .style = windowClass->style,
                            .lpfnWndProc = windowClass->lpfnWndProc,
                            .cbClsExtra = windowClass->cbClsExtra,
                            .cbWndExtra = windowClass->cbWndExtra,
                            .hInstance = windowClass->hInstance,
                            .hIcon = windowClass->hIcon,
                            .hCursor = windowClass->hCursor,
                            .hbrBackground = windowClass->hbrBackground,
                            .lpszMenuName = menu.Get(),
                            .lpszClassName = name.Get(),
                            .hIconSm = nullptr};
  // The wide pointers lead into name and menu, which live until this call has returned.
  return RegisterClassExW(&wide);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  const AnsiText name(className);
  // No class can have been registered here under a name that does not convert, so the error is the
  // one for an unknown class.
  if (!name.Valid()) return Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  return UnregisterClassW(name.Get(), instance);
}
