// Layered windows and window regions: how a top-level window is blended
// onto what lies beneath it, which of its pixels it shows, and which of them
// take the mouse. ComposeWindows draws the screen from them.
#pragma once

#include "platform/GdiCompose.h"
#include "platform/GdiRegions.h"
#include "platform/User32Api.h"
#include "platform/WinGdi.h"

// SetLayeredWindowAttributes: which of the key and the alpha apply.
inline constexpr DWORD LWA_COLORKEY = 0x00000001;
inline constexpr DWORD LWA_ALPHA = 0x00000002;

// UpdateLayeredWindow: how the source pixels are blended.
inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

// The window must have WS_EX_LAYERED; FALSE with ERROR_INVALID_PARAMETER
// otherwise, or when no flag is given.
WINUSERAPI BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
WINUSERAPI BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha,
                                           DWORD* flags);
// Moves and sizes the window (pptDst, psize) and, given a source context,
// takes its pixels at pptSrc as the window's look from then on. ULW_ALPHA
// wants a 32-bit source with premultiplied alpha.
WINUSERAPI BOOL UpdateLayeredWindow(HWND window, HDC screen, POINT* pptDst, SIZE* psize,
                                    HDC source, POINT* pptSrc, COLORREF key,
                                    BLENDFUNCTION* blend, DWORD flags);

// The window takes the region (in window coordinates) and owns it from then
// on; NULL removes the region. Zero on failure.
WINUSERAPI int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's region into `region` and gives its kind; ERROR when
// the window has none.
WINUSERAPI int GetWindowRgn(HWND window, HRGN region);

namespace platform {

// Draws the visible top-level windows onto `screen` (a 32-bit bitmap the
// size of the screen) bottom up: the topmost band above the others, owned
// windows above their owners, each clipped by its region and blended as its
// layered attributes say. With `only`, that window alone is drawn at its
// place. FALSE with the last error set when a window or a bitmap is bad.
WINUSERAPI BOOL ComposeWindows(HBITMAP screen, HWND only);

// The look that UpdateLayeredWindow gave the window and that it shows, as
// far as the window keeps it; NULL for a window without one.
WINUSERAPI HBITMAP LayeredWindowLook(HWND window);

}  // namespace platform
