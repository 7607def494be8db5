// The window procedure shape every control kind shares: the kind's state is
// an object made at WM_NCCREATE and deleted at WM_NCDESTROY, and its address
// sits in the window's first extra slot, so a procedure that subclasses the
// control (replacing the procedure, never the extra bytes) and forwards to
// it still reaches the same state.
#pragma once

#include <new>
#include <type_traits>

#include "controls/common/ControlFont.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// What a control kind that draws its own text holds: its window and font.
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

template <typename State>
State* StateOf(HWND window) {
  return reinterpret_cast<State*>(GetWindowLongPtrW(window, 0));
}

// The procedure of a control kind whose messages `Handle` takes with the
// window's state, WM_NCCREATE's included. The state is made from the window
// and its creation record where it takes them, else made empty. A window
// whose state could not be made refuses its creation (WM_NCCREATE gives
// FALSE, so CreateWindowExW fails cleanly).
template <typename State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    State* made = nullptr;
    if constexpr (std::is_constructible_v<State, HWND, const CREATESTRUCTW&>) {
      made = new (std::nothrow) State(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    } else {
      made = new (std::nothrow) State();
    }
    if (made == nullptr) return FALSE;
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(made));
  }
  State* state = StateOf<State>(window);
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete state;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return Handle(window, *state, message, wParam, lParam);
}

// The `Handle` of a ControlBase kind: the font messages are answered here,
// every other one by the kind's `LRESULT Handle(UINT, WPARAM, LPARAM)`.
template <typename Control>
LRESULT HandleWithFont(HWND window, Control& control, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  LRESULT answer = 0;
  if (control.Font().Handle(window, message, wParam, lParam, answer)) return answer;
  return control.Handle(message, wParam, lParam);
}

}  // namespace platform::user32::controls
