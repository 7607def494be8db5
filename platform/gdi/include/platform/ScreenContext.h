// The screen's device context, which the GDI layer makes; User32 declares
// these calls to its callers through platform/WinUser.h, as Windows does.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

// A device context of the whole screen (window NULL), 32 bits per pixel, or
// of a window through the window layer (platform/WindowContexts.h). Give it
// back with ReleaseDC; DeleteDC refuses it.
WINGDIAPI HDC GetDC(HWND window);
// 1 when the context came from GetDC, else 0.
WINGDIAPI int ReleaseDC(HWND window, HDC dc);
