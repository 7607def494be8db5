// The contexts of windows, which the window layer (User32) makes: GetDC and
// ReleaseDC (platform/ScreenContext.h) hand a window, as opposed to the
// screen, to the functions installed here. A window's context draws in its
// client coordinates, clipped as BeginPaint's is; what it drew lands in the
// window's bitmap when ReleaseDC gives it back. Until a window layer is
// loaded, a window gives NULL with ERROR_INVALID_WINDOW_HANDLE.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

namespace platform {

struct WindowContexts {
  HDC (*get)(HWND window);
  int (*release)(HWND window, HDC dc);
};
// Installed once, by the window layer as it loads.
WINGDIAPI void SetWindowContexts(WindowContexts contexts);

}  // namespace platform
