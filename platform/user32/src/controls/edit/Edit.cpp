/*
 * Runs the edit box by joining a text with its selection, a view that scrolls and paints it, and a
 * focus flag. Once the window exists, a change of text goes through Changed, which brings the
 * window text, the scrolling, the painting and the parent up to date, while a caret move only
 * scrolls or redraws. Notifications run the parent's code before they return and can destroy the
 * window together with this state, so they either end a path or are followed by an IsWindow test
 * on a copied handle.
 */
#include "controls/edit/Edit.h"

#include <cstdint>

#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"
#include "controls/edit/EditText.h"
#include "controls/edit/EditView.h"

namespace platform::user32::controls {

namespace {

constexpr wchar_t kBackspace = 0x08;
constexpr wchar_t kDeleteCharacter = 0x7F;

// EM_SETSEL's positions are ints; -1 has its meaning there.
long SelectionPosition(ULONG_PTR value) { return static_cast<std::int32_t>(value & 0xFFFFFFFF); }

class EditControl : public ControlBase {
 public:
  EditControl(HWND window, const CREATESTRUCTW&) : ControlBase(window) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The style is read afresh on each call, so a change of ES_READONLY takes effect with the next
  // key.
  bool ReadOnly() const { return (GetWindowLongPtrW(window_, GWL_STYLE) & ES_READONLY) != 0; }
  void Type(wchar_t character);
  void MoveWithKey(UINT key);
  LRESULT GetSelection(WPARAM wParam, LPARAM lParam) const;
  void Redraw() const { InvalidateRect(window_, nullptr, FALSE); }
  // After every change of the text: the window text follows, the caret
  // comes into view, the parent hears EN_UPDATE before the edit redraws and
  // EN_CHANGE after. Either notification may change the text again or
  // destroy the edit, so nothing of the state is used after the first.
  void Changed();

  EditText text_;
  EditView view_;
  bool focused_ = false;
};

LRESULT EditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The initial text is assigned without Changed, so the parent gets no EN_UPDATE or EN_CHANGE
    // while the edit is being created.
    case WM_CREATE: {
      const LPCWSTR initial = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpszName;
      text_.Assign(initial != nullptr ? initial : L"");
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // Assign applies no typing limit, so a program can set a longer text than a user could type.
      text_.Assign(text != nullptr ? text : L"");
      Changed();
      return TRUE;
    }
    case WM_CHAR:
      Type(static_cast<wchar_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        if (!ReadOnly() && text_.DeleteForward()) Changed();
      } else {
        MoveWithKey(static_cast<UINT>(wParam));
      }
      return 0;
    case EM_GETSEL:
      return GetSelection(wParam, lParam);
    case EM_SETSEL:
      // Only the low 32 bits count, so -1 is recognised whether it arrives as 0xFFFFFFFF or
      // extended to 64 bits.
      text_.Select(SelectionPosition(wParam), SelectionPosition(static_cast<ULONG_PTR>(lParam)));
      Redraw();
      return 0;
    case EM_REPLACESEL:
      // A paste: the whole run takes the selection's place in one change.
      if (lParam != 0 && text_.ReplaceSelection(reinterpret_cast<LPCWSTR>(lParam))) Changed();
      return 0;
    case EM_SCROLLCARET:
      view_.ScrollToCaret(window_, font_.Get(), text_);
      Redraw();
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The handle is copied to a local because SetFocus runs WM_SETFOCUS at once, and the
      // parent's response may delete this object; window_ could not be read afterwards.
      const HWND edit = window_;
      if (GetFocus() != edit) SetFocus(edit);
      // The parent heard EN_SETFOCUS and may have closed the edit.
      if (!IsWindow(edit)) return 0;
      text_.MoveCaret(view_.PositionAt(edit, font_.Get(), text_, GET_X_LPARAM(lParam)));
      Redraw();
      return 0;
    }
    case WM_SETFOCUS:
      focused_ = true;
      // The redraw is requested before the notification, since the object may be gone when
      // NotifyParent returns.
      Redraw();
      NotifyParent(window_, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      Redraw();
      NotifyParent(window_, EN_KILLFOCUS);
      return 0;
    case WM_GETDLGCODE:
      // Tells the dialog manager to leave characters and arrow keys to the edit; without it the
      // arrows would move the focus between controls.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ENABLE:
    case WM_SIZE:
      Redraw();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting fills the whole edit
    case WM_PAINT:
      view_.Paint(window_, font_.Get(), text_, focused_);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void EditControl::Type(wchar_t character) {
  if (ReadOnly()) return;
  if (character == kBackspace) {
    if (text_.DeleteBackward()) Changed();
    return;
  }
  // Other control characters (Enter, Tab, Escape) are the dialog's.
  if (character < L' ' || character == kDeleteCharacter) return;
  // ReplaceSelection fails only at the typing limit, so a refusal is reported as EN_MAXTEXT and
  // the text stays as it was.
  if (text_.ReplaceSelection(std::wstring_view(&character, 1))) {
    Changed();
  } else {
    NotifyParent(window_, EN_MAXTEXT);
  }
}

void EditControl::MoveWithKey(UINT key) {
  const std::size_t caret = text_.Caret();
  switch (key) {
    case VK_LEFT:
      // A selection collapses to its near end instead of moving: with 2 to 5 selected, Left goes
      // to 2 and Right to 5. The test for zero matters because an unsigned 0 - 1 would wrap, and
      // MoveCaret would clamp it to the text's end.
      text_.MoveCaret(text_.HasSelection() ? text_.SelectionStart() : caret - (caret > 0 ? 1 : 0));
      break;
    case VK_RIGHT:
      // At the end of the text caret + 1 lies one past it, and MoveCaret clamps it back.
      text_.MoveCaret(text_.HasSelection() ? text_.SelectionEnd() : caret + 1);
      break;
    case VK_HOME:
      text_.MoveCaret(0);
      break;
    case VK_END:
      text_.MoveCaret(text_.Text().size());
      break;
    default:
      // Other keys leave before the scroll and redraw below.
      return;
  }
  view_.ScrollToCaret(window_, font_.Get(), text_);
  Redraw();
}

LRESULT EditControl::GetSelection(WPARAM wParam, LPARAM lParam) const {
  const auto start = static_cast<DWORD>(text_.SelectionStart());
  const auto end = static_cast<DWORD>(text_.SelectionEnd());
  // Either pointer may be null when the caller wants only the packed result.
  if (auto* out = reinterpret_cast<DWORD*>(wParam)) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = end;
  // The packed result has 16 bits for each position, so positions above 65535 come through whole
  // only in the out values.
  return MAKELPARAM(static_cast<int>(start), static_cast<int>(end));
}

void EditControl::Changed() {
  const HWND edit = window_;
  // This calls DefWindowProcW directly to store the window text; sending WM_SETTEXT to the edit
  // would come back to Handle and call Changed again without end.
  DefWindowProcW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.Text().c_str()));
  view_.ScrollToCaret(edit, font_.Get(), text_);
  NotifyParent(edit, EN_UPDATE);
  if (!IsWindow(edit)) return;
  InvalidateRect(edit, nullptr, FALSE);
  // Paints now instead of at the next WM_PAINT, so the new text is on screen before EN_CHANGE.
  // Painting can run the parent's code too, hence the second IsWindow test.
  UpdateWindow(edit);
  if (IsWindow(edit)) NotifyParent(edit, EN_CHANGE);
}

}  // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<EditControl, HandleWithFont<EditControl>>(window, message, wParam,
                                                                    lParam);
}

}  // namespace platform::user32::controls
