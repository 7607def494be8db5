// The SysListView32 window: creation, painting, focus, and the user's
// clicks and keys, which select one item.
#include <algorithm>

#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"
#include "controls/listview/ListViewLayout.h"

namespace platform::user32::controls {

namespace {

// hasFocus is stored before the notification goes out, so a parent that reacts to NM_SETFOCUS or
// NM_KILLFOCUS finds the control already in its new state.
void SetFocused(HWND window, ListViewState& state, bool focused) {
  state.hasFocus = focused;
  InvalidateRect(window, nullptr, TRUE);
  NMHDR header{};
  header.code = focused ? NM_SETFOCUS : NM_KILLFOCUS;
  SendNotify(window, header);
}

// The item a key moves to: one back or on along the grid's flow, or the ends.
int KeyTarget(const ListViewState& state, UINT key) {
  // With nothing focused, current is -1, so in a filled list back and on both give 0. In an empty
  // list last is -1, and so is the result of the forward keys and End; the caller has to check the
  // result with Valid.
  const int last = state.Count() - 1;
  const int current = state.focused;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return std::max(0, current - 1);
    case VK_RIGHT:
    case VK_DOWN:
      return std::min(last, current + 1);
    case VK_HOME:
      return 0;
    case VK_END:
      return last;
    default:
      return -1;
  }
}

// An index that is not valid still clears the selection, through SelectOnly, but leaves the scroll
// position alone.
void UserSelect(HWND window, ListViewState& state, int index) {
  SelectOnly(window, state, index);
  if (!state.Valid(index)) return;
  const int scroll = ListViewLayout(window, state).ScrollToShow(index);
  if (scroll != state.scroll) {
    state.scroll = scroll;
    InvalidateRect(window, nullptr, TRUE);
  }
}

LRESULT Handle(HWND window, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // ChangeItemState reads LVS_SINGLESEL from this copy, not from the window.
      state.style = static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
      return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills every pixel
    case WM_PAINT:
      PaintListView(window, state);
      return 0;
    case WM_SETFOCUS:
      SetFocused(window, state, true);
      return 0;
    case WM_KILLFOCUS:
      SetFocused(window, state, false);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would take the arrow keys to move between its own controls, and
      // KeyTarget would not see them.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      // SetFocus sends WM_SETFOCUS before it returns, so when the focus moves here the parent gets
      // NM_SETFOCUS ahead of the LVN_ITEMCHANGED notifications.
      SetFocus(window);
      UserSelect(
          window, state,
          ListViewLayout(window, state).ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    case WM_KEYDOWN:
      if (const int target = KeyTarget(state, static_cast<UINT>(wParam)); state.Valid(target))
        UserSelect(window, state, target);
      return 0;
    default:
      return HandleListViewMessage(window, state, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<ListViewState, Handle>(window, message, wParam, lParam);
}

}  // namespace platform::user32::controls
