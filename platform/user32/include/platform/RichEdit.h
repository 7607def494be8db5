// The rich edit control: a read-only viewer of RTF text streamed in by its
// owner, with an OLE callback that hands it storages for embedded objects,
// scrolled by a vertical bar (WS_VSCROLL) and the mouse wheel.
#pragma once

#include "platform/WinDef.h"
#include "platform/WinTypes.h"
#include "platform/WinUser.h"
#include "platform/WinUserControls.h"

inline constexpr const wchar_t* RICHEDIT_CLASSW = L"RichEdit20W";

inline constexpr UINT EM_GETOLEINTERFACE = WM_USER + 60;
inline constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
inline constexpr UINT EM_SETOLECALLBACK = WM_USER + 70;
inline constexpr UINT EM_STREAMIN = WM_USER + 73;
inline constexpr UINT EM_STREAMOUT = WM_USER + 74;
// lParam: a POINT that receives the scroll position in pixels (x always 0).
inline constexpr UINT EM_GETSCROLLPOS = WM_USER + 221;

// EM_STREAMIN's formats.
inline constexpr WPARAM SF_TEXT = 0x0001;
inline constexpr WPARAM SF_RTF = 0x0002;
inline constexpr WPARAM SF_UNICODE = 0x0010;
inline constexpr WPARAM SFF_SELECTION = 0x8000;

// Called until it gives no more bytes (*transferred 0) or returns non-zero,
// which ends the stream and is kept in EDITSTREAM::dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* transferred);

struct EDITSTREAM {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};
