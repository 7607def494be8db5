// The ANSI form of window creation: class name and title converted, then as
// CreateWindowExW (message-only windows with HWND_MESSAGE included).
#include "core/WindowManager.h"
#include "platform/WinError.h"
#include "windows/AnsiText.h"

using platform::user32::AnsiText;
using platform::user32::Fail;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
  const AnsiText wideClass(className);
  if (!wideClass.Valid()) return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
  const AnsiText title(windowName);
  if (!title.Valid()) return Fail<HWND>(ERROR_INVALID_PARAMETER, nullptr);
  return CreateWindowExW(exStyle, wideClass.Get(), title.Get(), style, x, y, width, height, parent,
                         menu, instance, parameter);
}
