/*
 * Turns the messages a button window receives into changes of one small state, repaints and a
 * notification to its parent. Handle is the entry for them all: mouse, Space and focus messages go
 * through SetPushed and SetFocused, and a press that ends on the button goes on to Click, which
 * changes an automatic check before it sends BN_CLICKED. The state that PaintButton draws is kept
 * in a ButtonLook, so a change has to invalidate the window to be seen. The button's type is read
 * from the window style at each use and not stored.
 */
#include "controls/button/Button.h"

#include "controls/button/ButtonKind.h"
#include "controls/button/ButtonPainting.h"
#include "controls/button/RadioGroup.h"
#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"

namespace platform::user32::controls {

namespace {

// A button's state: its check, whether it is pressed in (under a held mouse
// button or Space) and whether it has the focus.
class ButtonControl : public ControlBase {
 public:
  ButtonControl(HWND window, const CREATESTRUCTW&) : ControlBase(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void SetCheck(WPARAM check);
  void SetPushed(bool pushed);
  void SetFocused(bool focused);
  // What a completed click does: the automatic check changes, then
  // BN_CLICKED. The parent may destroy the button on it, so nothing of the
  // state is touched after.
  void Click();
  LRESULT DialogCode() const;

  ButtonLook look_;
  // True from a left press until its release or the loss of the capture. It tells a mouse press
  // from one made with Space, which sets only look_.pushed.
  bool tracking_ = false;
};

LRESULT ButtonControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return static_cast<LRESULT>(look_.check);
    case BM_SETCHECK:
      SetCheck(wParam);
      return 0;
    case BM_GETSTATE:
      // The check takes the values 0 to 2, so it shares the word with the flags: a checked,
      // focused button that is not pressed answers 1 | 8 = 9.
      return static_cast<LRESULT>(look_.check | (look_.pushed ? BST_PUSHED : 0) |
                                  (look_.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(wParam != 0);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      SetCapture(window_);
      tracking_ = true;
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) {
        RECT client{};
        GetClientRect(window_, &client);
        // Dragging off the button lifts it and dragging back presses it again, so the release can
        // tell from look_.pushed alone whether it counts as a click.
        SetPushed(PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!tracking_) return 0;
      tracking_ = false;
      // Kept before SetPushed clears it. tracking_ is already false by then, so the
      // WM_CAPTURECHANGED that ReleaseCapture causes finds nothing to cancel.
      const bool released = look_.pushed;
      SetPushed(false);
      ReleaseCapture();
      if (released) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture went elsewhere in the middle of a press: the button comes up and no click is
      // sent.
      if (tracking_) {
        tracking_ = false;
        SetPushed(false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(true);
      return 0;
    case WM_KEYUP:
      // A Space release counts only if the button is still pressed; after a loss of focus has
      // lifted it, the key coming up does nothing.
      if (wParam == VK_SPACE && look_.pushed) {
        SetPushed(false);
        Click();
      }
      return 0;
    case WM_SETFOCUS:
      SetFocused(true);
      return 0;
    case WM_KILLFOCUS:
      SetFocused(false);
      // A press by Space ends with the focus, since its key release would go to another window. A
      // mouse press is left to the capture messages.
      if (!tracking_) SetPushed(false);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode();
    case WM_ENABLE:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so that the repaint shows it.
      const LRESULT set = DefWindowProcW(window_, message, wParam, lParam);
      InvalidateRect(window_, nullptr, FALSE);
      return set;
    }
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole button
    case WM_PAINT:
      PaintButton(window_, font_.Get(), look_);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Push and owner-drawn buttons ignore the check. For a BS_AUTOCHECKBOX, 2 becomes 1, while 5 is
// above the range and changes nothing. A repaint follows only a real change.
void ButtonControl::SetCheck(WPARAM check) {
  const ButtonKind kind = KindOf(StyleOf(window_));
  if (kind != ButtonKind::kCheckBox && kind != ButtonKind::kRadio) return;
  const DWORD type = ButtonType(StyleOf(window_));
  // Only three-state boxes take the third state; others read it as checked.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE || check == look_.check) return;
  look_.check = check;
  InvalidateRect(window_, nullptr, FALSE);
}

void ButtonControl::SetPushed(bool pushed) {
  if (pushed == look_.pushed) return;
  look_.pushed = pushed;
  InvalidateRect(window_, nullptr, FALSE);
}

void ButtonControl::SetFocused(bool focused) {
  look_.focused = focused;
  InvalidateRect(window_, nullptr, FALSE);
}

void ButtonControl::Click() {
  const HWND button = window_;
  switch (ButtonType(StyleOf(button))) {
    case BS_AUTOCHECKBOX:
      SetCheck(look_.check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
      break;
    case BS_AUTO3STATE:
      // Goes round unchecked, checked, indeterminate: 0, 1, 2, then (2 + 1) % 3 = 0.
      SetCheck((look_.check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(BST_CHECKED);
      // The peers are cleared with BM_SETCHECK, which in this class never reaches Click, so they
      // send no BN_CLICKED of their own.
      UncheckGroupPeers(button);
      break;
    default:
      break;
  }
  NotifyParent(button, BN_CLICKED);
}

// UncheckGroupPeers finds radio buttons by the DLGC_RADIOBUTTON given here. Owner-drawn buttons
// take the default branch and answer as push buttons that are not the default one.
LRESULT ButtonControl::DialogCode() const {
  const DWORD style = StyleOf(window_);
  switch (KindOf(style)) {
    case ButtonKind::kRadio:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::kCheckBox:
      return DLGC_BUTTON;
    default:
      return DLGC_BUTTON |
             (ButtonType(style) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  }
}

}  // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<ButtonControl, HandleWithFont<ButtonControl>>(window, message, wParam,
                                                                        lParam);
}

}  // namespace platform::user32::controls
