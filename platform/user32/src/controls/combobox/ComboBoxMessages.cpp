// The CB_* messages of the COMBOBOX class.
#include <cstdint>

#include "controls/combobox/ComboBox.h"
#include "controls/listbox/ItemAnswers.h"
#include "platform/GdiCoordinates.h"

namespace platform::user32::controls {

namespace {

// A closed list is not invalidated, as it is hidden.
void Redraw(HWND window, const ComboBoxState& state) {
  InvalidateRect(window, nullptr, TRUE);
  if (state.dropped) InvalidateRect(state.list, nullptr, TRUE);
}

// lParam has two meanings: with strings it points to the text and the item's data starts at 0;
// without them it is the data itself and there is no text. CB_ADDSTRING comes here with index -1,
// and a failed insertion, shown by a negative result, causes no redraw.
LRESULT Insert(HWND window, ComboBoxState& state, int index, LPARAM lParam) {
  ItemList& items = state.items;
  const auto text = items.HasStrings() ? reinterpret_cast<LPCWSTR>(lParam) : nullptr;
  const auto data = items.HasStrings() ? ULONG_PTR{0} : static_cast<ULONG_PTR>(lParam);
  const int made = items.Insert(index, text, data, state.itemHeight);
  if (made >= 0) Redraw(window, state);
  return Answer(made);
}

// Heights from 1 to 255 are taken. -1 in `which` means the selection field and resizes the window
// with it, so a height of 20 gives a window of 26. Any other value sets the height of every list
// item, whatever index it names.
LRESULT SetItemHeight(HWND window, ComboBoxState& state, int which, LPARAM lParam) {
  const int height = static_cast<int>(lParam);
  if (height < 1 || height > 255) return CB_ERR;
  if (which == -1) {
    state.fieldHeight = height;
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, FieldWindowHeight(state),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    state.itemHeight = height;
    // Each item carries its own height, so existing items have to follow the new common one.
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).height = height;
  }
  Redraw(window, state);
  return CB_OKAY;
}

// Gives the field's screen rectangle extended down by the most the list may take, whether or not
// the list is open; a short list drops less far than this.
LRESULT DroppedRect(HWND window, const ComboBoxState& state, LPARAM lParam) {
  if (lParam == 0) return CB_ERR;
  auto& rect = *reinterpret_cast<RECT*>(lParam);
  GetWindowRect(window, &rect);
  // Added in 64 bits so that the sum cannot overflow before it is clamped.
  rect.bottom = ClampCoordinate(std::int64_t{rect.bottom} + state.droppedHeight);
  return CB_OKAY;
}

}  // namespace

LRESULT HandleComboBoxMessage(HWND window, ComboBoxState& state, UINT message, WPARAM wParam,
                              LPARAM lParam) {
  ItemList& items = state.items;
  const int index = static_cast<int>(wParam);
  switch (message) {
    case CB_ADDSTRING:
      return Insert(window, state, -1, lParam);
    case CB_INSERTSTRING:
      return Insert(window, state, index, lParam);
    case CB_DELETESTRING: {
      const int left = items.Erase(index);
      if (left >= 0) Redraw(window, state);
      return Answer(left);
    }
    case CB_RESETCONTENT:
      items.Clear();
      // No index is valid after the clearing, so a highlight must not outlive the items.
      state.highlighted = ItemList::kNone;
      Redraw(window, state);
      return CB_OKAY;
    case CB_GETCOUNT:
      return items.Count();
    case CB_SETCURSEL:
      // -1 clears the selection and, as on Windows, answers CB_ERR.
      if (!items.Select(index) || index == -1) {
        Redraw(window, state);
        return CB_ERR;
      }
      state.highlighted = index;
      // No CBN_SELCHANGE is sent here: the parent hears only of changes the user makes.
      Redraw(window, state);
      return index;
    case CB_GETCURSEL:
      return Answer(items.Selected());
    case CB_GETLBTEXT:
      return CopyItemText(items, index, lParam);
    case CB_GETLBTEXTLEN:
      return ItemTextLength(items, index);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      // lParam is handed over both as text and as data, since it may be either, just as for an
      // insertion.
      return Answer(items.Find(index, reinterpret_cast<LPCWSTR>(lParam),
                               static_cast<ULONG_PTR>(lParam), message == CB_FINDSTRINGEXACT));
    case CB_SELECTSTRING: {
      const int found = items.Find(index, reinterpret_cast<LPCWSTR>(lParam),
                                   static_cast<ULONG_PTR>(lParam), false);
      if (found == ItemList::kNone) return CB_ERR;
      // Goes through CB_SETCURSEL so that the highlight and the redraw follow as they do there.
      return HandleComboBoxMessage(window, state, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case CB_GETITEMDATA:
      return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!items.Valid(index)) return CB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    case CB_SHOWDROPDOWN:
      // The checks on the present state make a repeated request do nothing, so the parent is not
      // told twice. Hiding the list this way passes kNone and leaves the selection alone.
      if (wParam != FALSE && !state.dropped) DropDown(window, state);
      if (wParam == FALSE && state.dropped) CloseUp(window, state, ItemList::kNone);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
      return DroppedRect(window, state, lParam);
    case CB_SETITEMHEIGHT:
      return SetItemHeight(window, state, index, lParam);
    case CB_GETITEMHEIGHT:
      // Only the field, asked for with -1, has a height of its own; the list's items share one, so
      // other indexes are not checked.
      return index == -1 ? state.fieldHeight : state.itemHeight;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT:
      // A drop-down list has no edit field.
      return CB_ERR;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::user32::controls
