// User32: windows, their messages and timers, painting and dialogs, for a
// window manager without a display.
//
// Every window belongs to the thread that made it, and every thread has one
// message queue. Each top-level window paints into a 32-bit bitmap of its
// own; tests drive windows with synthetic input (platform::ui) on the
// platform clock. Window handles are never reused in a process: a handle of
// a destroyed window names nothing, and every call given one fails with
// ERROR_INVALID_WINDOW_HANDLE (1400).
//
// Coordinates: a window's rectangle is kept relative to its parent's client
// area (the screen for a top-level window). Windows have no borders; a
// window with WS_CAPTION has a caption strip of SM_CYCAPTION pixels at its
// top, above its client area. Every edge and origin of a window, and every
// point and rectangle these calls move, lies within +-platform::kMaxCoordinate
// (platform/GdiCoordinates.h): a position or size towards the ends of the
// int range places the window's edges at the range's edge.
#pragma once

#include <string>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/GdiApi.h"
#include "platform/ScreenContext.h"
#include "platform/User32Api.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"
#include "platform/WinResources.h"
#include "platform/WinTypes.h"

using WPARAM = ULONG_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ATOM = WORD;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HMENU__;
using HMENU = HMENU__*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The tick count (GetTickCount) when the message was posted.
  DWORD time;
  POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// ---- Messages -------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;
// Messages from WM_APP up are the application's own.
inline constexpr UINT WM_APP = 0x8000;

inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// WM_ACTIVATE's low word.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE's kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_NCHITTEST's answers.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;

// Mouse key state in a mouse message's wParam.
inline constexpr WPARAM MK_LBUTTON = 0x0001;

// Virtual keys.
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_TAB = 0x09;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The two halves of a message parameter.
inline constexpr WORD LOWORD(ULONG_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
inline constexpr WORD HIWORD(ULONG_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
inline constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>(static_cast<DWORD>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
inline constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<short>(LOWORD(value)); }
inline constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<short>(HIWORD(value)); }

// ---- Styles -----------------------------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_PARENTDC = 0x0080;

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;

// ---- Window classes and windows ---------------------------------------------

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

// The ANSI form of a class record (RegisterClassA): names in the ANSI code
// page, UTF-8 here.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(-3);

// Registers a class of the calling process; names compare without case.
// 0 with ERROR_CLASS_ALREADY_EXISTS for a name in use, ERROR_INVALID_PARAMETER
// for a missing procedure or name or a negative extra size.
WINUSERAPI ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST for an unknown name.
WINUSERAPI BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// The ANSI forms: names converted from UTF-8, then as the wide forms (the
// class keeps the wide name, so either form finds it). Text that is no UTF-8
// fails as an unknown or missing name.
WINUSERAPI ATOM RegisterClassA(const WNDCLASSA* windowClass);
WINUSERAPI BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// Sends WM_NCCREATE, WM_CREATE (a result of -1 or FALSE from WM_NCCREATE
// destroys the window and gives NULL), then WM_SHOWWINDOW, WM_SIZE and WM_MOVE
// as the style asks. CW_USEDEFAULT places and sizes at 0. NULL with
// ERROR_CANNOT_FIND_WND_CLASS for an unknown class, ERROR_TLW_WITH_WSCHILD
// for a child without a parent, ERROR_INVALID_WINDOW_HANDLE for a parent or
// owner that names no window. A parent of another thread is refused with
// ERROR_ACCESS_DENIED. HWND_MESSAGE as parent makes a message-only window.
WINUSERAPI HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID parameter);
// As CreateWindowExW with class name and title converted from UTF-8.
WINUSERAPI HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID parameter);
// Destroys the window, its owned windows and its children: WM_DESTROY for
// the window before its children, WM_NCDESTROY for each after its children,
// the last message a window gets. Its timers and waiting messages go with it.
// Only the window's thread destroys it (ERROR_ACCESS_DENIED otherwise).
WINUSERAPI BOOL DestroyWindow(HWND window);
WINUSERAPI BOOL IsWindow(HWND window);
WINUSERAPI BOOL IsWindowVisible(HWND window);
WINUSERAPI BOOL IsWindowEnabled(HWND window);
WINUSERAPI BOOL IsChild(HWND parent, HWND window);
WINUSERAPI HWND GetParent(HWND window);
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDFIRST = 0;
WINUSERAPI HWND GetWindow(HWND window, UINT relation);
// The window's child at the top of the z-order (NULL without children); for
// NULL, the top-level window at the top.
WINUSERAPI HWND GetTopWindow(HWND window);
WINUSERAPI HWND GetDesktopWindow();
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// The top-level windows in z-order, top first, until the callback answers FALSE.
WINUSERAPI BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// Every descendant of the window, each before its own children.
WINUSERAPI BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
WINUSERAPI int GetClassNameW(HWND window, LPWSTR className, int size);
WINUSERAPI DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWLP_USERDATA = -21;
// A dialog's own values, in its extra bytes.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 8;
inline constexpr int DWLP_USER = 16;
inline constexpr int DLGWINDOWEXTRA = 30;

// Indexes 0 and up address the class's extra bytes (a pointer-sized value at
// that offset); 0 with ERROR_INVALID_INDEX (1413) for one that does not fit.
// Setting the style sends nothing.
WINUSERAPI LONG_PTR GetWindowLongPtrW(HWND window, int index);
WINUSERAPI LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
WINUSERAPI LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam);
WINUSERAPI LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Properties: names compare without case.
WINUSERAPI BOOL SetPropW(HWND window, LPCWSTR name, HANDLE data);
WINUSERAPI HANDLE GetPropW(HWND window, LPCWSTR name);
WINUSERAPI HANDLE RemovePropW(HWND window, LPCWSTR name);

WINUSERAPI BOOL SetWindowTextW(HWND window, LPCWSTR text);
WINUSERAPI int GetWindowTextW(HWND window, LPWSTR text, int size);
WINUSERAPI int GetWindowTextLengthW(HWND window);

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Moves, sizes, restacks, shows or hides; sends WM_WINDOWPOSCHANGING,
// WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE for what changed, and
// WM_SHOWWINDOW for a change of visibility. HWND_TOPMOST and
// HWND_NOTOPMOST move a top-level window into or out of the topmost band.
WINUSERAPI BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                             UINT flags);
WINUSERAPI BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
// Whether the window was visible before.
WINUSERAPI BOOL ShowWindow(HWND window, int command);
// Whether the window was disabled before; sends WM_ENABLE on a change.
WINUSERAPI BOOL EnableWindow(HWND window, BOOL enable);

// In the window's own coordinates: the client rectangle starts at (0, 0).
WINUSERAPI BOOL GetClientRect(HWND window, LPRECT rect);
// In screen coordinates.
WINUSERAPI BOOL GetWindowRect(HWND window, LPRECT rect);
WINUSERAPI BOOL ClientToScreen(HWND window, POINT* point);
WINUSERAPI BOOL ScreenToClient(HWND window, POINT* point);
// From one window's client coordinates to another's (NULL: the screen).
WINUSERAPI int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
WINUSERAPI BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
WINUSERAPI BOOL OffsetRect(LPRECT rect, int dx, int dy);
WINUSERAPI BOOL PtInRect(const RECT* rect, POINT point);
WINUSERAPI BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
WINUSERAPI BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
WINUSERAPI BOOL IsRectEmpty(const RECT* rect);

// Activation and focus, of the calling thread's windows.
WINUSERAPI HWND SetActiveWindow(HWND window);
WINUSERAPI HWND GetActiveWindow();
WINUSERAPI BOOL SetForegroundWindow(HWND window);
WINUSERAPI HWND GetForegroundWindow();
WINUSERAPI HWND SetFocus(HWND window);
WINUSERAPI HWND GetFocus();
WINUSERAPI HWND SetCapture(HWND window);
WINUSERAPI BOOL ReleaseCapture();
WINUSERAPI HWND GetCapture();

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CYVSCROLL = 20;
// The screen is 1024 x 768 until a test sets another size; the caption is
// 19 pixels high; a vertical scroll bar is 17 pixels wide, and its arrow
// boxes 17 pixels high.
WINUSERAPI int GetSystemMetrics(int index);

// ---- Messages and queues ----------------------------------------------------

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Within the window's thread the procedure runs at once; across threads the
// message waits in the window's thread's queue ahead of every posted one and
// the sender handles messages sent to itself while it waits. 0 with
// ERROR_INVALID_WINDOW_HANDLE for no window; 0 without waiting when the
// window's thread has ended or ends before it answers.
WINUSERAPI LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's thread (NULL: the calling thread)
// and returns at once. FALSE with ERROR_INVALID_WINDOW_HANDLE for a handle
// that names no window, and with ERROR_NOT_ENOUGH_QUOTA when the thread
// already has 10,000 messages waiting.
WINUSERAPI BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI void PostQuitMessage(int exitCode);
// Handles sent messages, then gives the oldest posted or input message of
// the calling thread for the window (NULL: any of its windows and the
// thread's own) in the number range (both 0: any); then WM_PAINT for a
// window that needs painting, then WM_TIMER for a due timer. WM_QUIT once
// no posted message waits (result FALSE), and at once on a thread that
// TerminateThread marked. While nothing is there the thread waits; on the
// virtual clock a thread with a timer due later moves the clock to it
// (platform::SetIdleClockAdvance). -1 with ERROR_INVALID_WINDOW_HANDLE for a
// handle that names no window.
WINUSERAPI BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);
// As GetMessageW without waiting: FALSE when nothing is there.
WINUSERAPI BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Posts WM_CHAR after WM_KEYDOWN of a key that types a character.
WINUSERAPI BOOL TranslateMessage(const MSG* message);
// Calls the window's procedure, or the timer's procedure for a WM_TIMER
// that names one.
WINUSERAPI LRESULT DispatchMessageW(const MSG* message);

// ---- Input -------------------------------------------------------------------

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
// The hover time that HOVER_DEFAULT stands for, in milliseconds.
inline constexpr DWORD kDefaultHoverTime = 400;

// Watches, once, for the cursor resting on the window for the hover time
// (WM_MOUSEHOVER) and for it leaving the window (WM_MOUSELEAVE); a window
// the cursor is not on gets WM_MOUSELEAVE at once.
WINUSERAPI BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
WINUSERAPI BOOL GetCursorPos(POINT* point);
// The deepest visible, enabled window at the screen point that is not
// WS_EX_TRANSPARENT; NULL over the bare screen.
WINUSERAPI HWND WindowFromPoint(POINT point);

// ---- Timers -------------------------------------------------------------------

// The smallest period: a shorter one counts as this.
inline constexpr UINT USER_TIMER_MINIMUM = 10;
// Starts (or restarts, for an id that runs) a timer of the window on the
// platform clock; at most one WM_TIMER of a timer waits at a time. Without a
// window the result is a new id. 0 with ERROR_INVALID_WINDOW_HANDLE for a
// window that names nothing or belongs to another thread.
WINUSERAPI UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
WINUSERAPI BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Painting ---------------------------------------------------------------

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// Adds to the window's update area (NULL: all of its client area). With
// `erase` the next BeginPaint sends WM_ERASEBKGND.
WINUSERAPI BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
WINUSERAPI BOOL ValidateRect(HWND window, const RECT* rect);
// The bounds of the update area; FALSE when there is none.
WINUSERAPI BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window has an update area.
WINUSERAPI BOOL UpdateWindow(HWND window);
// A context over the top-level window's bitmap; empties the update area.
WINUSERAPI HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
WINUSERAPI BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// GetDC and ReleaseDC: of the screen, or of a window in its client
// coordinates, clipped as BeginPaint's context is (platform/WindowContexts.h).

// ---- Dialogs ----------------------------------------------------------------

using LPCDLGTEMPLATEW = const platform::DialogTemplate*;

// Runs a modal dialog from the template with that number (or name) in the
// module: disables the owner, sends WM_INITDIALOG with `initParam`, runs
// its own message loop until EndDialog, then enables the owner, destroys
// the dialog and returns EndDialog's value. -1 with ERROR_INVALID_PARAMETER
// for a malformed template (a negative size, a control without a class, a
// font set without a face), ERROR_RESOURCE_NAME_NOT_FOUND or
// ERROR_RESOURCE_TYPE_NOT_FOUND for a missing one, ERROR_CANNOT_FIND_WND_CLASS
// for a control of no class. An exception from a procedure passes out, after
// the dialog is destroyed and its owner enabled.
WINUSERAPI INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner,
                                   DLGPROC procedure, LPARAM initParam);
WINUSERAPI INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                           HWND owner, DLGPROC procedure, LPARAM initParam);
// A modeless dialog: NULL with the errors above.
WINUSERAPI HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner,
                                   DLGPROC procedure, LPARAM initParam);
WINUSERAPI HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate,
                                           HWND owner, DLGPROC procedure, LPARAM initParam);
WINUSERAPI BOOL EndDialog(HWND dialog, INT_PTR result);
WINUSERAPI HWND GetDlgItem(HWND dialog, int id);
WINUSERAPI int GetDlgCtrlID(HWND window);
WINUSERAPI BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
WINUSERAPI UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size);
WINUSERAPI UINT IsDlgButtonChecked(HWND dialog, int id);
WINUSERAPI BOOL CheckDlgButton(HWND dialog, int id, UINT check);
WINUSERAPI LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam,
                                       LPARAM lParam);
// Enter gives WM_COMMAND IDOK, Escape IDCANCEL to the dialog; TRUE when the
// message was the dialog's (then it was handled).
WINUSERAPI BOOL IsDialogMessageW(HWND dialog, MSG* message);
WINUSERAPI LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
// Shows nothing and does not block: records the box and returns the next
// scripted answer (platform::ScriptMessageBoxAnswer), or else its first
// button (IDOK, or IDYES for the yes/no kinds).
WINUSERAPI int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// A bitmap resource (a packed DIB) of the module as a device-dependent
// bitmap; NULL with the resource errors, or ERROR_INVALID_PARAMETER for
// bytes that are no DIB.
WINUSERAPI HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

namespace platform {

// A window of the calling thread that draws nothing and only takes
// messages; NULL with ERROR_NOT_ENOUGH_MEMORY when none can be had.
WINUSERAPI HWND CreateMessageWindow();

// The screen size that GetSystemMetrics reports and dialogs are centred on.
WINUSERAPI void SetScreenSize(int width, int height);

// Whether a thread that waits in its message loop with a timer due later
// moves the virtual clock to that timer (on by default). A test that steps
// the clock itself turns it off.
WINUSERAPI void SetIdleClockAdvance(bool advance);

// A message box as MessageBoxW recorded it.
struct MessageBoxRecord {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};
// The answer that the next MessageBoxW gives; answers queue in order.
WINUSERAPI void ScriptMessageBoxAnswer(int answer);
// The boxes shown since the last call, oldest first; clears the record and
// the answers not given.
WINUSERAPI std::vector<MessageBoxRecord> TakeMessageBoxes();

// Synthetic input, as a user's hand would give it. The cursor moves to a
// screen point and the window under it (or the one that captured the
// mouse) gets WM_MOUSEMOVE; a button press at the cursor activates the
// top-level window with WA_CLICKACTIVE and gives WM_LBUTTONDOWN, or
// WM_NCLBUTTONDOWN where WM_NCHITTEST answers HTCAPTION; keys go to the
// focus window (else the active window) of the thread of the foreground
// window. Messages are posted; the windows' threads take them as usual.
WINUSERAPI void MoveCursor(POINT screen);
WINUSERAPI void PressLeftButton();
WINUSERAPI void ReleaseLeftButton();
WINUSERAPI void PressKey(UINT virtualKey);
WINUSERAPI void TypeCharacter(wchar_t character);

// The template a dialog was made from; NULL for other windows.
WINUSERAPI const DialogTemplate* TemplateOfDialog(HWND dialog);

// The top-level window's bitmap (32 bits per pixel, top-down), which the
// window and its children paint into; NULL for another window. It holds the
// part of the window that can be shown: all of a window that fits the
// screen, from its top-left corner; of a larger one, a screenful that covers
// the part on the screen.
WINUSERAPI HBITMAP WindowBitmap(HWND window);

// The number of windows and timers that live in the process, for tests that
// check nothing outlives them.
WINUSERAPI std::size_t LiveWindowCount();
WINUSERAPI std::size_t LiveTimerCount();

}  // namespace platform
