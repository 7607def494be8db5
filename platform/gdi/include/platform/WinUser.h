// The User32 functions that hand out device contexts. Windows come with the
// window manager; until then only the screen has a device context.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

// A device context of the whole screen (window NULL), 32 bits per pixel; any
// window gives NULL with ERROR_INVALID_WINDOW_HANDLE. Give it back with
// ReleaseDC; DeleteDC refuses it.
WINGDIAPI HDC GetDC(HWND window);
// 1 when the context came from GetDC, else 0.
WINGDIAPI int ReleaseDC(HWND window, HDC dc);
