/*
 * Finds a module's window over a dialog by comparing their screen rectangles until all four edges
 * agree.
 */
#include "winlogonscreen/WindowOver.h"

#include "logonuihost/ModuleWindows.h"

namespace winlogonscreen {

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HWND AwaitWindowOver(HMODULE module, WORD number, HWND dialog, std::chrono::milliseconds limit) {
  HWND over = nullptr;
  const bool settled = logonuihost::AwaitInHostTime(
      [&] {
        // The zero limit leaves the waiting to the outer call, which looks up the window afresh
        // each turn.
        over = logonuihost::AwaitModuleDialog(module, number, std::chrono::milliseconds(0));
        return over != nullptr && SameRect(WindowRect(over), WindowRect(dialog));
      },
      limit);
  // A window that was found but never lined up is still in over.
  return settled ? over : nullptr;
}

}  // namespace winlogonscreen
