// The LISTBOX window: creation, painting, focus, and the user's mouse and
// keys, which are the only changes of the selection that LBN_SELCHANGE
// reports.
#include <algorithm>

#include "controls/common/ClientArea.h"
#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "controls/listbox/ListBox.h"

namespace platform::user32::controls {

namespace {

bool OwnerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Fills the state from the creation parameters. The style has to be stored first, because OwnerOf
// and the later messages read it from the state and not from the window.
void Create(HWND window, ListBoxState& state, const CREATESTRUCTW& create) {
  state.style = static_cast<DWORD>(create.style);
  // A plain list always holds texts; an owner-drawn one does so only with LBS_HASSTRINGS, and
  // otherwise keeps just the item data.
  state.items.SetHasStrings(!OwnerDrawn(state.style) || (state.style & LBS_HASSTRINGS) != 0);
  state.itemHeight = LineHeight(window, nullptr);
  if ((state.style & LBS_OWNERDRAWFIXED) != 0) {
    // A fixed height is asked once, here, before any item exists, hence index 0 and data 0. Items
    // of variable height are measured one by one as they are inserted.
    state.itemHeight = MeasureItem(OwnerOf(window, state), 0, 0, create.cx, state.itemHeight);
  }
}

void SetFont(HWND window, ListBoxState& state, HFONT font, bool redraw) {
  state.font = font;
  // Items of a plain list are as high as a line of the font; an owner
  // keeps the heights it gave.
  if (!OwnerDrawn(state.style)) {
    state.itemHeight = LineHeight(window, font);
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).height = state.itemHeight;
  }
  if (redraw) InvalidateRect(window, nullptr, TRUE);
}

void Paint(HWND window, ListBoxState& state) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  // Stays null when no font was set, which tells the end of the method that there is nothing to
  // put back.
  const HGDIOBJ before = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  const HBRUSH background = QueryColours(window, window, dc, WM_CTLCOLORLISTBOX);
  RECT client{};
  GetClientRect(window, &client);
  // These bits describe the whole list; which item is selected goes to DrawItems separately.
  UINT itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
  if (state.focused) itemState |= ODS_FOCUS;
  DrawItems(dc, state.items, OwnerOf(window, state), client, state.items.Selected(), itemState,
            background);
  // The earlier font goes back before EndPaint, since the device context must not be used after
  // that call.
  if (before != nullptr) SelectObject(dc, before);
  EndPaint(window, &paint);
}

// Selects the item as the user asked; tells the parent when it changed.
void UserSelect(HWND window, ListBoxState& state, int index) {
  ItemList& items = state.items;
  // Points below the items and keys that lead nowhere end here, and so does the item already
  // selected: dragging within one item does not notify the parent again.
  if (!items.Valid(index) || index == items.Selected()) return;
  items.Select(index);
  items.EnsureVisible(index, ClientHeight(window));
  InvalidateRect(window, nullptr, TRUE);
  // The parent is told last, so a handler that asks LB_GETCURSEL already gets the new item.
  if ((state.style & LBS_NOTIFY) != 0) NotifyParent(window, LBN_SELCHANGE);
}

void SelectAt(HWND window, ListBoxState& state, LPARAM point) {
  const int y = GET_Y_LPARAM(point);
  // With the mouse captured, moves arrive from outside the window too. Those above or below the
  // client area change nothing; x is not tested, so a drag beside the list still selects by its
  // height.
  if (y < 0 || y >= ClientHeight(window)) return;
  UserSelect(window, state, state.items.ItemAt(y));
}

// The item a key moves the selection to.
int KeyTarget(HWND window, const ListBoxState& state, UINT key) {
  // A page is the number of whole rows that fit: 100 pixels at 16 a row give 6. The inner max
  // keeps the divisor from being 0, the outer one lets a page key move at least one row in a very
  // low window.
  const int page = std::max(1, ClientHeight(window) / std::max(1, state.itemHeight));
  return state.items.AfterKey(state.items.Selected(), key, page);
}

void SetFocused(HWND window, ListBoxState& state, bool focused) {
  state.focused = focused;
  InvalidateRect(window, nullptr, TRUE);
  if ((state.style & LBS_NOTIFY) != 0) NotifyParent(window, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT Handle(HWND window, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Create(window, state, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    case WM_SETFONT:
      SetFont(window, state, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills every pixel
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocused(window, state, true);
      return 0;
    case WM_KILLFOCUS:
      SetFocused(window, state, false);
      return 0;
    case WM_GETDLGCODE:
      // Makes a dialog leave the arrow keys and characters to the list instead of using them to
      // move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      // WM_SETFOCUS is handled before SetFocus returns, so LBN_SETFOCUS reaches the parent ahead
      // of the LBN_SELCHANGE of the same click.
      SetFocus(window);
      // Capture brings the moves and the button's release here even when the pointer has left the
      // window.
      SetCapture(window);
      state.tracking = true;
      SelectAt(window, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (state.tracking) SelectAt(window, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      // A release whose press did not start in this list is ignored, so capture is only given up
      // when the list took it.
      if (state.tracking) {
        state.tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      UserSelect(window, state, KeyTarget(window, state, static_cast<UINT>(wParam)));
      return 0;
    default:
      // Whatever the window does not handle itself is tried as an LB_* message, and from there
      // goes on to DefWindowProcW.
      return HandleListBoxMessage(window, state, message, wParam, lParam);
  }
}

}  // namespace

// Built afresh for each use, so that measuring and drawing address the window's present parent and
// control id.
ItemOwner OwnerOf(HWND window, const ListBoxState& state) {
  return ItemOwner{GetParent(window), ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(window)), window,
                   OwnerDrawn(state.style)};
}

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<ListBoxState, Handle>(window, message, wParam, lParam);
}

}  // namespace platform::user32::controls
