// The screen's device context, which the GDI layer makes; User32 declares
// these calls to its callers through platform/WinUser.h, as Windows does.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

// A device context of the whole screen (window NULL), 32 bits per pixel;
// give it back with ReleaseDC, as DeleteDC refuses it. A window's context
// comes from the layer that owns windows (platform::SetWindowContexts);
// without one, a window gives NULL with ERROR_INVALID_WINDOW_HANDLE.
WINGDIAPI HDC GetDC(HWND window);
// 1 when the context came from GetDC for that window, else 0.
WINGDIAPI int ReleaseDC(HWND window, HDC dc);

namespace platform {

// What GetDC and ReleaseDC call for a window (not for the screen).
struct WindowContexts {
  HDC (*get)(HWND window);
  int (*release)(HWND window, HDC dc);
};
// Installed once, by the window layer as it loads.
WINGDIAPI void SetWindowContexts(WindowContexts contexts);

}  // namespace platform
