// The COMBOBOX window: creation with its dropped list, the selection field's
// painting, focus, and the user's mouse and keys, which drop the list, move
// its highlight and choose.
#include <algorithm>
#include <cstdint>

#include "controls/combobox/ComboBox.h"
#include "controls/common/ControlProcedure.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiCoordinates.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

// The width of the arrow button at the field's right.
constexpr int kButtonWidth = 16;
// The item rectangle's distance from the field's edges.
constexpr int kFieldRim = 3;

bool OwnerDrawn(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// Works in a fixed order: the style decides whether items have strings and who measures them, the
// item heights give the field's height, and that is needed to split the height the creator asked
// for. The -1 returned when the list cannot be made lets WM_CREATE fail, and the combo box with
// it.
LRESULT Create(HWND window, ComboBoxState& state, const CREATESTRUCTW& create) {
  state.style = static_cast<DWORD>(create.style);
  state.items.SetHasStrings(!OwnerDrawn(state.style) || (state.style & CBS_HASSTRINGS) != 0);
  state.fieldHeight = state.itemHeight = LineHeight(window, nullptr);
  if (OwnerDrawn(state.style)) {
    const ItemOwner owner = OwnerOf(window, state);
    // The line height goes in as the starting value; index -1 asks the parent about the field,
    // index 0 about the items of the list.
    state.fieldHeight = MeasureItem(owner, -1, 0, create.cx, state.fieldHeight);
    state.itemHeight = MeasureItem(owner, 0, 0, create.cx, state.itemHeight);
  }
  // The template's height is the field and the dropped list together.
  state.droppedHeight =
      std::max<int>(ClampCoordinate(std::int64_t{create.cy} - FieldWindowHeight(state)),
                    state.itemHeight + 2);
  // The window itself keeps only the field. With a creation height of 100 and a field item of 16,
  // the field takes 22 and the list may take 78. When too little is left, the list still gets one
  // item and its two rims.
  SetWindowPos(window, nullptr, 0, 0, create.cx, FieldWindowHeight(state),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Made hidden and one pixel in size, since DropDown places and sizes it each time it opens. The
  // combo box owns the popup and is also passed as its creation parameter.
  state.list = CreateWindowExW(WS_EX_TOPMOST, kDroppedListClass, L"", WS_POPUP, 0, 0, 1, 1, window,
                               nullptr, create.hInstance, window);
  return state.list == nullptr ? -1 : 0;
}

// Owner-drawn combo boxes keep the heights their parent measured. For others the new line height
// applies to the field, to later items and to those already present, and the window is resized to
// match.
void SetFont(HWND window, ComboBoxState& state, HFONT font, bool redraw) {
  state.font = font;
  if (!OwnerDrawn(state.style)) {
    state.fieldHeight = state.itemHeight = LineHeight(window, font);
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).height = state.itemHeight;
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, FieldWindowHeight(state),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (redraw) InvalidateRect(window, nullptr, TRUE);
}

void DrawArrowButton(HDC dc, const RECT& client) {
  RECT button{client.right - 1 - kButtonWidth, client.top + 1, client.right - 1, client.bottom - 1};
  FillRect(dc, &button, SystemBrush(COLOR_BTNFACE));
  // A downward triangle 7, 5, 3 and 1 pixels wide.
  const int middle = (button.left + button.right) / 2;
  const int top = (button.top + button.bottom) / 2 - 2;
  for (int row = 0; row < 4; ++row) {
    // With middle at 50, row 0 runs from 47 to 54, seven pixels, and row 3 from 50 to 51, one
    // pixel.
    const RECT line{middle - 3 + row, top + row, middle + 4 - row, top + row + 1};
    FillRect(dc, &line, SystemBrush(COLOR_BTNTEXT));
  }
}

// Covers the whole client area, because WM_ERASEBKGND leaves the erasing to it. The background
// goes first, then the frame and the arrow button over it, then the item. The earlier font is
// selected back before EndPaint gives up the context.
void Paint(HWND window, ComboBoxState& state) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  const HGDIOBJ before = state.font != nullptr ? SelectObject(dc, state.font) : nullptr;
  // The field stands where an edit would, so it asks for colours as one.
  const HBRUSH background = QueryColours(window, window, dc, WM_CTLCOLOREDIT);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, background);
  FrameRect(dc, &client, SystemBrush(COLOR_WINDOWFRAME));
  DrawArrowButton(dc, client);
  // In a field 100 pixels wide the item ends at 81, while the arrow button starts at 83.
  const RECT item{kFieldRim, kFieldRim, client.right - 1 - kButtonWidth - kFieldRim + 1,
                  client.bottom - kFieldRim};
  UINT itemState = ODS_COMBOBOXEDIT;
  if (!IsWindowEnabled(window)) itemState |= ODS_DISABLED;
  // While the list is open, the highlight is shown there and not in the field.
  if (state.focused && !state.dropped) itemState |= ODS_SELECTED | ODS_FOCUS;
  const int selected = state.items.Selected();
  if (OwnerDrawn(state.style)) {
    // With nothing selected the item is still drawn, with a negative index and data 0, so the
    // owner can paint an empty field.
    DrawOwnerItem(dc, OwnerOf(window, state), selected,
                  selected >= 0 ? state.items.At(selected).data : 0, item, itemState);
  } else {
    // The field shows one line; a longer text would be cut off anyway.
    wchar_t text[256] = {};
    // This comes back to the window as WM_GETTEXT, so GetText supplies the selected item's text.
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    DrawPlainItem(dc, text, item, itemState, background);
  }
  if (before != nullptr) SelectObject(dc, before);
  EndPaint(window, &paint);
}

// The item of the dropped list under a point of the field's client area;
// kNone outside the list.
int DroppedItemAt(HWND window, const ComboBoxState& state, LPARAM lParam) {
  if (!state.dropped) return ItemList::kNone;
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The combo box holds the mouse capture while its list is open, so the point arrives relative to
  // the field and has to be moved into the list's coordinates.
  MapWindowPoints(window, state.list, &point, 1);
  RECT inside{};
  GetClientRect(state.list, &inside);
  ShrinkByListRim(inside);
  if (!PtInRect(&inside, point)) return ItemList::kNone;
  return state.items.ItemAt(point.y - inside.top);
}

// An invalid index, such as the kNone of a pointer outside the list, leaves the highlight where it
// was. A new one is scrolled into view before the list is repainted.
void Highlight(ComboBoxState& state, int index) {
  if (!state.items.Valid(index) || index == state.highlighted) return;
  state.highlighted = index;
  RECT inside{};
  GetClientRect(state.list, &inside);
  ShrinkByListRim(inside);
  state.items.EnsureVisible(index, inside.bottom - inside.top);
  InvalidateRect(state.list, nullptr, TRUE);
}

void PressButton(HWND window, ComboBoxState& state, LPARAM lParam) {
  if (!state.dropped) {
    // The focus is taken before the list opens, since losing it closes the list.
    SetFocus(window);
    DropDown(window, state);
  } else if (DroppedItemAt(window, state, lParam) == ItemList::kNone) {
    CloseUp(window, state, ItemList::kNone);
  }
}

// F4 opens and closes the list, and closing with it or with Enter takes the highlighted item,
// while Escape drops it. With the list closed, a movement key changes the selection at once and
// the parent is told each time.
void KeyDown(HWND window, ComboBoxState& state, UINT key) {
  if (key == VK_F4) {
    state.dropped ? CloseUp(window, state, state.highlighted) : DropDown(window, state);
  } else if (state.dropped && key == VK_RETURN) {
    CloseUp(window, state, state.highlighted);
  } else if (state.dropped && key == VK_ESCAPE) {
    CloseUp(window, state, ItemList::kNone);
  } else if (state.dropped) {
    // The open list only moves its highlight; the choice waits for its closing.
    Highlight(state, state.items.AfterKey(state.highlighted, key, 1));
  } else {
    const int chosen = state.items.AfterKey(state.items.Selected(), key, 1);
    // Keys that lead to no item or to the one already selected end here, without a notification.
    if (!state.items.Valid(chosen) || chosen == state.items.Selected()) return;
    state.items.Select(chosen);
    state.highlighted = chosen;
    InvalidateRect(window, nullptr, TRUE);
    NotifyParent(window, CBN_SELCHANGE);
  }
}

void SetFocused(HWND window, ComboBoxState& state, bool focused) {
  // The list closes first, so the parent hears CBN_CLOSEUP before CBN_KILLFOCUS, and an
  // unconfirmed highlight is given up.
  if (!focused && state.dropped) CloseUp(window, state, ItemList::kNone);
  state.focused = focused;
  InvalidateRect(window, nullptr, TRUE);
  NotifyParent(window, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// A drop-down list's text is its selected item's; with none, the text the
// window was given.
LRESULT GetText(HWND window, const ComboBoxState& state, UINT message, WPARAM wParam,
                LPARAM lParam) {
  const int selected = state.items.Selected();
  if (selected < 0 || !state.items.HasStrings())
    return DefWindowProcW(window, message, wParam, lParam);
  const std::wstring& text = state.items.At(selected).text;
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  // A size of 0 has to stop here, because the subtraction below would wrap round to a huge count.
  if (wParam == 0 || lParam == 0) return 0;
  // Leaves room for the terminator: a text of 10 characters in a buffer of 5 is cut to 4, and 4 is
  // the answer.
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
  auto* buffer = reinterpret_cast<wchar_t*>(lParam);
  std::copy_n(text.data(), copied, buffer);
  buffer[copied] = L'\0';
  return static_cast<LRESULT>(copied);
}

LRESULT Handle(HWND window, ComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return Create(window, state, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
      // The list is a window of its own and may already be gone, hence the test.
      if (IsWindow(state.list)) DestroyWindow(state.list);
      return 0;
    case WM_SETFONT:
      SetFont(window, state, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return GetText(window, state, message, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills every pixel
    case WM_PAINT:
      Paint(window, state);
      return 0;
    case WM_ENABLE:
      if (wParam == FALSE && state.dropped) CloseUp(window, state, ItemList::kNone);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocused(window, state, true);
      return 0;
    case WM_KILLFOCUS:
      SetFocused(window, state, false);
      return 0;
    case WM_GETDLGCODE:
      // An open list wants all keys, so that in a dialog Enter and Escape reach KeyDown and do not
      // press the dialog's buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (state.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
      PressButton(window, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      Highlight(state, DroppedItemAt(window, state, lParam));
      return 0;
    case WM_LBUTTONUP:
      // The release of the click that opened the list falls on the field, gives kNone and leaves
      // the list open. Dragging from the field to an item and letting go chooses that item.
      if (const int chosen = DroppedItemAt(window, state, lParam); chosen != ItemList::kNone)
        CloseUp(window, state, chosen);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, state, static_cast<UINT>(wParam));
      return 0;
    default:
      // Also the way for messages that are not CB_* ones: the handler passes what it does not know
      // to DefWindowProcW.
      return HandleComboBoxMessage(window, state, message, wParam, lParam);
  }
}

}  // namespace

// Built at each call, so it names the parent and the control's id as they are now.
ItemOwner OwnerOf(HWND window, const ComboBoxState& state) {
  return ItemOwner{GetParent(window), ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(window)), window,
                   OwnerDrawn(state.style)};
}

void DropDown(HWND window, ComboBoxState& state) {
  // The parent may fill the list now, so the list is measured afterwards.
  NotifyParent(window, CBN_DROPDOWN);
  // The parent may have destroyed the combo box or opened the list while it handled the message.
  // The window is tested first, so the state is not read once the window is gone.
  if (!IsWindow(window) || state.dropped) return;
  RECT field{};
  GetWindowRect(window, &field);
  // An empty list still shows the room of one item. Five items of 16 need 80 + 2 = 82; if the list
  // may take 78, it gets 78 and 76 of them show items.
  const int content = std::max(state.items.TotalHeight(), state.itemHeight) + 2 * kListRim;
  const int height = std::min(content, state.droppedHeight);
  state.highlighted = state.items.Selected();
  state.items.EnsureVisible(state.highlighted, height - 2 * kListRim);
  state.dropped = true;
  SetWindowPos(state.list, HWND_TOPMOST, field.left, field.bottom, field.right - field.left, height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // With the capture, mouse moves and clicks over the popup or outside both windows come to the
  // combo box, which is how it tracks the highlight and notices a press elsewhere.
  SetCapture(window);
  InvalidateRect(window, nullptr, TRUE);
}

void CloseUp(HWND window, ComboBoxState& state, int chosen) {
  if (!state.dropped) return;
  // Cleared before the calls below, so that a request to close that arrives during them returns at
  // once.
  state.dropped = false;
  ShowWindow(state.list, SW_HIDE);
  // The capture is released only if the combo box still has it, so that another window's is not
  // taken away.
  if (GetCapture() == window) ReleaseCapture();
  InvalidateRect(window, nullptr, TRUE);
  // Choosing the item already selected is no change: the parent then hears only CBN_CLOSEUP.
  const bool changed = state.items.Valid(chosen) && chosen != state.items.Selected();
  if (changed) state.items.Select(chosen);
  // Brings the highlight back to the selection, which discards a move that was not confirmed.
  state.highlighted = state.items.Selected();
  // The selection is in place before the list is reported closed, so a
  // parent that acts at CBN_CLOSEUP sees the user's choice.
  if (changed) NotifyParent(window, CBN_SELCHANGE);
  // The parent may destroy the combo box while it handles CBN_SELCHANGE, so the window is tested
  // again and the state is not touched any more.
  if (IsWindow(window)) NotifyParent(window, CBN_CLOSEUP);
}

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProcedure<ComboBoxState, Handle>(window, message, wParam, lParam);
}

}  // namespace platform::user32::controls
