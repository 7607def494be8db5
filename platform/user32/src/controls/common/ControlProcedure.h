// The window procedure shape every control kind shares: the kind's state is
// an object made at WM_NCCREATE and deleted at WM_NCDESTROY, and its address
// sits in the window's first extra slot, so a procedure that subclasses the
// control (and forwards to it) still reaches the same state.
#pragma once

#include <new>

#include "controls/common/ControlFont.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// What every control kind holds: its window and the font it draws with.
class ControlBase {
 public:
  explicit ControlBase(HWND window) : window_(window) {}
  ControlFont& Font() { return font_; }

 protected:
  HWND window_;
  ControlFont font_;
};

// The extra bytes a control class asks for: the one state slot.
inline constexpr int kControlExtraBytes = sizeof(LONG_PTR);

template <typename Control>
Control* StateOf(HWND window) {
  return reinterpret_cast<Control*>(GetWindowLongPtrW(window, 0));
}

// `Control` is a ControlBase made from (HWND, const CREATESTRUCTW&); the
// font messages are answered here, every other one through its
// `LRESULT Handle(UINT, WPARAM, LPARAM)`.
template <typename Control>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* control =
        new (std::nothrow) Control(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    // No state, no control: a FALSE here makes CreateWindowExW fail cleanly.
    if (control == nullptr) return FALSE;
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(control));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  Control* control = StateOf<Control>(window);
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete control;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  LRESULT answer = 0;
  if (control->Font().Handle(window, message, wParam, lParam, answer)) return answer;
  return control->Handle(message, wParam, lParam);
}

}  // namespace platform::user32::controls
