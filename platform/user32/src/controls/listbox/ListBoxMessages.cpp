// The LB_* messages of the LISTBOX class.
#include <algorithm>

#include "controls/common/ClientArea.h"
#include "controls/listbox/ItemAnswers.h"
#include "controls/listbox/ListBox.h"

namespace platform::user32::controls {

namespace {

// Adds one item for LB_ADDSTRING (index -1, at the end) and LB_INSERTSTRING. An index below -1 or
// beyond the count is refused before anything is measured or stored; an index equal to the count
// is accepted and appends.
LRESULT Insert(HWND window, ListBoxState& state, int index, LPARAM lParam) {
  ItemList& items = state.items;
  if (index < -1 || index > items.Count()) return LB_ERR;
  // The list's kind decides how lParam is read: a list with strings takes it as a text and starts
  // with item data 0, while a list without strings takes the value itself as the item data and has
  // no text.
  const auto text = items.HasStrings() ? reinterpret_cast<LPCWSTR>(lParam) : nullptr;
  const auto data = items.HasStrings() ? ULONG_PTR{0} : static_cast<ULONG_PTR>(lParam);
  int height = state.itemHeight;
  if ((state.style & LBS_OWNERDRAWVARIABLE) != 0) {
    RECT client{};
    GetClientRect(window, &client);
    // The owner is asked before the item exists, so -1 has to become the index the item will get:
    // with three items in the list, an append is measured as item 3. The common height goes along
    // as the default.
    height = MeasureItem(OwnerOf(window, state), index == -1 ? items.Count() : index, data,
                         client.right, height);
  }
  const int made = items.Insert(index, text, data, height);
  if (made >= 0) RedrawClient(window);
  return Answer(made);
}

LRESULT ItemRect(HWND window, const ItemList& items, int index, LPARAM lParam) {
  if (!items.Valid(index) || lParam == 0) return LB_ERR;
  RECT client{};
  GetClientRect(window, &client);
  *reinterpret_cast<RECT*>(lParam) = items.ItemRect(index, client.right);
  return 1;
}

// Takes a height of 1 to 255. With LBS_OWNERDRAWVARIABLE only the item in wParam changes and the
// index must be valid; otherwise wParam is ignored.
LRESULT SetItemHeight(HWND window, ListBoxState& state, WPARAM wParam, LPARAM lParam) {
  const int height = LOWORD(lParam);
  if (height < 1 || height > 255) return LB_ERR;
  ItemList& items = state.items;
  if ((state.style & LBS_OWNERDRAWVARIABLE) != 0) {
    const int index = static_cast<int>(wParam);
    if (!items.Valid(index)) return LB_ERR;
    items.At(index).height = height;
  } else {
    // The common height is stored as well as copied into the items: Insert gives it to later
    // items, and each existing item carries a height of its own.
    state.itemHeight = height;
    for (int i = 0; i < items.Count(); ++i) items.At(i).height = height;
  }
  RedrawClient(window);
  return LB_OKAY;
}

// LB_ITEMFROMPOINT: the nearest item in the low word, 1 in the high word
// when the point lies outside the client area.
LRESULT ItemFromPoint(HWND window, const ItemList& items, LPARAM lParam) {
  RECT client{};
  GetClientRect(window, &client);
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const bool outside = PtInRect(&client, point) == FALSE;
  // A point above the client area counts as y 0, so it finds the topmost shown item rather than
  // none.
  int index = items.ItemAt(std::max(0, point.y));
  // Below the last item the last one is the nearest: with three items the answer is 2. An empty
  // list gives max(0, -1), which is item 0.
  if (index == ItemList::kNone) index = std::max(0, items.Count() - 1);
  return MAKELPARAM(index, outside ? 1 : 0);
}

}  // namespace

LRESULT HandleListBoxMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  ItemList& items = state.items;
  const int index = static_cast<int>(wParam);
  switch (message) {
    case LB_ADDSTRING:
      return Insert(window, state, -1, lParam);
    case LB_INSERTSTRING:
      return Insert(window, state, index, lParam);
    case LB_DELETESTRING: {
      const int left = items.Erase(index);
      if (left >= 0) RedrawClient(window);
      return Answer(left);
    }
    case LB_RESETCONTENT:
      items.Clear();
      RedrawClient(window);
      return LB_OKAY;
    case LB_GETCOUNT:
      return items.Count();
    case LB_SETCURSEL: {
      // -1 clears the selection and, as on Windows, answers LB_ERR.
      if (!items.Select(index) || index == -1) {
        RedrawClient(window);
        return LB_ERR;
      }
      // Scrolling comes before the redraw, so that the list is painted once, already at its new
      // top.
      items.EnsureVisible(index, ClientHeight(window));
      RedrawClient(window);
      return index;
    }
    case LB_GETCURSEL:
      return Answer(items.Selected());
    case LB_GETSEL:
      return items.Valid(index) ? (items.Selected() == index ? 1 : 0) : LB_ERR;
    case LB_SETSEL:
      // Only lists of several selections take it; this list keeps one.
      return LB_ERR;
    case LB_GETTEXT:
      return CopyItemText(items, index, lParam);
    case LB_GETTEXTLEN:
      return ItemTextLength(items, index);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      // Both readings of lParam are passed, as a text and as item data, because the list may hold
      // either.
      return Answer(items.Find(index, reinterpret_cast<LPCWSTR>(lParam),
                               static_cast<ULONG_PTR>(lParam), message == LB_FINDSTRINGEXACT));
    case LB_SELECTSTRING: {
      const int found = items.Find(index, reinterpret_cast<LPCWSTR>(lParam),
                                   static_cast<ULONG_PTR>(lParam), false);
      if (found == ItemList::kNone) return LB_ERR;
      // Going through LB_SETCURSEL gives a found item the same scrolling, redraw and answer as a
      // selection by index, and likewise no LBN_SELCHANGE.
      return HandleListBoxMessage(window, state, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case LB_GETTOPINDEX:
      return items.Top();
    case LB_SETTOPINDEX:
      if (!items.SetTop(index)) return LB_ERR;
      RedrawClient(window);
      return LB_OKAY;
    case LB_GETITEMRECT:
      return ItemRect(window, items, index, lParam);
    case LB_GETITEMDATA:
      return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_SETITEMHEIGHT:
      return SetItemHeight(window, state, wParam, lParam);
    case LB_GETITEMHEIGHT:
      // Without LBS_OWNERDRAWVARIABLE the index is not looked at, so the height can be read even
      // from an empty list.
      if ((state.style & LBS_OWNERDRAWVARIABLE) == 0) return state.itemHeight;
      return items.Valid(index) ? items.At(index).height : LB_ERR;
    case LB_ITEMFROMPOINT:
      return ItemFromPoint(window, items, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::user32::controls
