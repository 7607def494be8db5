// The per-window state of a control kind: a C++ object that lives behind the
// first pointer-sized slot of the window's extra bytes from WM_NCCREATE to
// WM_NCDESTROY, so that a subclass (which replaces the procedure, never the
// extra bytes) keeps reaching it through the original procedure.
#pragma once

#include <new>

#include "platform/WinUser.h"

namespace platform::user32::controls {

// The extra bytes a class of such controls registers.
inline constexpr int kInstanceExtraBytes = sizeof(LONG_PTR);

template <typename State>
State* InstanceOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongPtrW(window, 0));
}

// The window procedure of a control kind whose messages `Handle` takes with
// the window's state. A window whose state could not be made refuses its
// creation (WM_NCCREATE gives FALSE).
template <typename State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT InstanceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* made = new (std::nothrow) State();
    if (made == nullptr) return FALSE;
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(made));
  }
  State* state = InstanceOf<State>(window);
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete state;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return Handle(window, *state, message, wParam, lParam);
}

}  // namespace platform::user32::controls
