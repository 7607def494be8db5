/*
 * Drags a window with a message loop nested inside the call, so it returns only once the drag is
 * over. Mouse moves and the release are consumed here, while other messages are dispatched as
 * usual. A quit or a failed GetMessageW also ends the loop, and the capture is still released.
 */
#include "input/MoveLoop.h"

#include "core/Coordinates.h"

namespace platform::user32 {

void RunMoveLoop(HWND window, LPARAM start) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return;
  // A child moves within its parent's client area.
  POINT origin{rect.left, rect.top};
  if (const HWND parent =
          (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : nullptr) {
    ScreenToClient(parent, &origin);
  }
  const POINT grab{GET_X_LPARAM(start), GET_Y_LPARAM(start)};
  SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(window);
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The loop's owner must still see the quit.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
      // Measured from the start, not the last step, so rounding or lost moves never add up: origin
      // (100, 50), grabbed at (120, 60), cursor at (150, 90) gives (130, 80).
      const POINT to = Moved(origin, std::int64_t{message.pt.x} - grab.x,
                             std::int64_t{message.pt.y} - grab.y);
      SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (message.message == WM_LBUTTONUP) break;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  ReleaseCapture();
  SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::user32
