// User32: device contexts, and windows that take posted messages.
//
// The window manager that draws windows comes later; for now a window is a
// handle with a message queue, which is what the calling code needs to post
// to a dialog of another thread. As on Windows, a message posted to a window
// waits in the queue of the thread that made the window, until that thread
// takes it with PeekMessageW.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

using WPARAM = ULONG_PTR;
using LPARAM = LONG_PTR;

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The tick count (GetTickCount) when the message was posted.
  DWORD time;
  POINT pt;
};

// Messages from WM_APP up are the application's own.
inline constexpr UINT WM_APP = 0x8000;
// PeekMessageW leaves the message in the queue, or takes it out.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// A device context of the whole screen (window NULL), 32 bits per pixel; any
// window gives NULL with ERROR_INVALID_WINDOW_HANDLE, as no window draws yet.
// Give it back with ReleaseDC; DeleteDC refuses it.
WINGDIAPI HDC GetDC(HWND window);
// 1 when the context came from GetDC, else 0.
WINGDIAPI int ReleaseDC(HWND window, HDC dc);

// Queues the message for the window's thread and returns at once. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a handle that names no window, and with
// ERROR_NOT_ENOUGH_QUOTA when the thread already has 10,000 messages waiting.
WINGDIAPI BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The oldest message of the calling thread's queue for the window (NULL: for
// any of its windows) with a number from first to last (both 0: any number).
// FALSE when there is none; with a handle that names no window, FALSE with
// ERROR_INVALID_WINDOW_HANDLE.
WINGDIAPI BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
WINGDIAPI BOOL IsWindow(HWND window);
// Only the thread that made the window destroys it (else FALSE with
// ERROR_ACCESS_DENIED); the messages waiting for it go with it.
WINGDIAPI BOOL DestroyWindow(HWND window);

namespace platform {

// A window of the calling thread that draws nothing and only takes
// messages; NULL with ERROR_NOT_ENOUGH_MEMORY when none can be had.
WINGDIAPI HWND CreateMessageWindow();

}  // namespace platform
