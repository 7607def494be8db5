// What a window does with a message its procedure leaves to the system.
#include <algorithm>
#include <cwchar>

#include "core/WindowManager.h"
#include "input/MoveLoop.h"
#include "platform/WinError.h"

namespace {

using platform::user32::Window;
using platform::user32::WindowManager;

// Null text clears the title.
LRESULT SetText(HWND handle, LPCWSTR text) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.Find(handle);
  if (window == nullptr) return FALSE;
  window->text = text != nullptr ? text : L"";
  return TRUE;
}

// The size counts the terminator: "Hello" into a buffer of 4 copies "Hel", ends it and returns 3.
// For the length alone the full text counts, and no buffer is needed.
LRESULT GetText(HWND handle, std::size_t size, LPWSTR buffer, bool lengthOnly) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.Find(handle);
  if (window == nullptr) return 0;
  if (lengthOnly) return static_cast<LRESULT>(window->text.size());
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t copied = std::min(window->text.size(), size - 1);
  std::wmemcpy(buffer, window->text.data(), copied);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

// Fills the client area with the class's background brush, if it has one.
LRESULT EraseBackground(HWND handle, HDC context) {
  // The brush is fetched under the lock and used after it, as GetClientRect takes the lock itself.
  HBRUSH brush = nullptr;
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    const Window* window = manager.Find(handle);
    if (window == nullptr) return 0;
    brush = window->windowClass->background;
  }
  // A result of 0 tells the sender that the background has not been erased.
  if (brush == nullptr || context == nullptr) return 0;
  RECT client{};
  GetClientRect(handle, &client);
  const HGDIOBJ previous = SelectObject(context, brush);
  // PATCOPY reads no source, hence the null context: it fills the area with the selected brush.
  BitBlt(context, 0, 0, client.right, client.bottom, nullptr, 0, 0, PATCOPY);
  // The brush belongs to the class and must not stay selected in the caller's context.
  SelectObject(context, previous);
  return 1;
}

LRESULT HitTest(HWND handle, LPARAM lParam) {
  RECT rect{};
  GetWindowRect(handle, &rect);
  // The coordinates are signed and relative to the screen, so points left of or above its origin
  // work too.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (!PtInRect(&rect, point)) return HTNOWHERE;
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  // WS_CAPTION is made of two bits, and WS_BORDER is one of them, so both must be set for a
  // caption. The strip runs from the top edge up to, but not including, the caption height.
  if ((style & WS_CAPTION) == WS_CAPTION && point.y < rect.top + GetSystemMetrics(SM_CYCAPTION))
    return HTCAPTION;
  return HTCLIENT;
}

}  // namespace

// Messages without a case of their own are answered with 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT:
      return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
      return GetText(window, wParam, reinterpret_cast<LPWSTR>(lParam), false);
    case WM_GETTEXTLENGTH:
      return GetText(window, 0, nullptr, true);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_ERASEBKGND:
      return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST:
      return HitTest(window, lParam);
    // The empty pair marks the window as painted; otherwise its update region would stay and
    // WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      // Told apart as Windows does: the move and the size reach the window's
      // procedure (a subclass sees them) as messages of their own.
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // These messages start here, so a procedure that handles WM_WINDOWPOSCHANGED without passing
      // it on gets neither WM_MOVE nor WM_SIZE from it.
      if ((position->flags & SWP_NOMOVE) == 0) {
        SendMessageW(window, WM_MOVE, 0, MAKELPARAM(position->x, position->y));
      }
      if ((position->flags & SWP_NOSIZE) == 0) {
        RECT client{};
        GetClientRect(window, &client);
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
      }
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // The hit code comes from WM_NCHITTEST: a press on the strip that HitTest calls the caption
      // starts a move.
      if (wParam == HTCAPTION) platform::user32::RunMoveLoop(window, lParam);
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    default:
      return 0;
  }
}
