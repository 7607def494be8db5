// The LVM_* messages of the SysListView32 class.
#include <algorithm>
#include <new>

#include "controls/common/ClientArea.h"
#include "controls/listview/ListViewLayout.h"

namespace platform::user32::controls {

namespace {

// Puts a list in the slot of its kind and hands back the previous one, which is not destroyed
// here. An unknown kind changes nothing and answers 0.
LRESULT SetImageList(HWND window, ListViewState& state, WPARAM kind, LPARAM lParam) {
  HIMAGELIST* slot = kind == LVSIL_NORMAL  ? &state.normalImages
                     : kind == LVSIL_SMALL ? &state.smallImages
                     : kind == LVSIL_STATE ? &state.stateImages
                                           : nullptr;
  if (slot == nullptr) return 0;
  const HIMAGELIST previous = std::exchange(*slot, reinterpret_cast<HIMAGELIST>(lParam));
  // A new normal list can have another image size, and with it other cells, so everything is
  // redrawn.
  RedrawClient(window);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetImageList(const ListViewState& state, WPARAM kind) {
  const HIMAGELIST list = kind == LVSIL_NORMAL  ? state.normalImages
                          : kind == LVSIL_SMALL ? state.smallImages
                          : kind == LVSIL_STATE ? state.stateImages
                                                : nullptr;
  return reinterpret_cast<LRESULT>(list);
}

// LVM_SETITEMCOUNT: the size of a virtual list; a list that keeps its
// items only takes it as a hint.
LRESULT SetItemCount(HWND window, ListViewState& state, WPARAM wParam, LPARAM flags) {
  if (!state.OwnerData()) return TRUE;
  // Counts are kept as int, so a larger wParam is cut to INT32_MAX.
  const auto count = static_cast<int>(std::min<WPARAM>(wParam, INT32_MAX));
  const int before = state.virtualCount;
  state.virtualCount = count;
  // Selection and focus must not point past the new end once the list has shrunk.
  state.selected.Trim(count);
  if (state.focused >= count) state.focused = -1;
  if ((flags & LVSICF_NOSCROLL) == 0) state.scroll = 0;
  if ((flags & LVSICF_NOINVALIDATEALL) == 0) {
    RedrawClient(window);
    return TRUE;
  }
  // Only the cells whose items came or went.
  const ListViewLayout layout(window, state);
  // Going from 10 items to 13 touches cells 10 to 12, and going back touches the same ones. The
  // range is then cut to the lines that show, so that a huge change of count does not walk through
  // every item.
  const int first = std::max(std::min(before, count), layout.FirstShown());
  const int last = std::min(std::max(before, count), layout.ShownEnd());
  for (int index = first; index < last; ++index) {
    const RECT cell = layout.Bounds(index);
    InvalidateRect(window, &cell, TRUE);
  }
  return TRUE;
}

LRESULT DeleteItem(HWND window, ListViewState& state, int index) {
  if (!state.Valid(index)) return FALSE;
  if (state.OwnerData()) {
    // An owner-data list has no stored item to erase; only its count shrinks.
    --state.virtualCount;
  } else {
    state.items.erase(state.items.begin() + index);
  }
  state.selected.Remove(index);
  if (state.focused == index) state.focused = -1;
  // Items after the deleted one move down by one, and the focus follows its item: focus 5 becomes
  // 4 when item 3 goes. A focus just reset to -1 is below any valid index and stays.
  if (state.focused > index) --state.focused;
  RedrawClient(window);
  return TRUE;
}

LRESULT DeleteAll(HWND window, ListViewState& state) {
  // Both kinds of list are emptied the same way, as the half that a list does not use is empty
  // already.
  state.items.clear();
  state.virtualCount = 0;
  state.selected.SetAll(0, false);
  state.focused = -1;
  state.scroll = 0;
  RedrawClient(window);
  return TRUE;
}

// Finds the first item after `start` that fits the flags; -1 starts before the first item, and -1
// is also the answer when there is none. Only LVNI_FOCUSED and LVNI_SELECTED are looked at.
LRESULT NextItem(const ListViewState& state, int start, UINT flags) {
  const int from = std::max(-1, start);
  if ((flags & LVNI_FOCUSED) != 0) {
    // At most one item has the focus, so no search is needed: it fits if it lies after the start
    // and, when both flags are given, is selected too.
    const bool fits = state.focused > from &&
                      ((flags & LVNI_SELECTED) == 0 || state.selected.Contains(state.focused));
    return fits ? state.focused : -1;
  }
  if ((flags & LVNI_SELECTED) != 0) return state.selected.NextAfter(from);
  return from + 1 < state.Count() ? from + 1 : -1;
}

LRESULT ItemRect(HWND window, const ListViewState& state, int index, LPARAM lParam) {
  if (!state.Valid(index) || lParam == 0) return FALSE;
  auto& rect = *reinterpret_cast<RECT*>(lParam);
  const ListViewLayout layout(window, state);
  // On entry `left` names the wanted part; the answer then overwrites the whole rectangle. For any
  // other part the caller's rectangle is left untouched.
  switch (rect.left) {
    case LVIR_ICON:
      rect = layout.IconRect(index);
      return TRUE;
    case LVIR_LABEL:
      rect = layout.LabelRect(index);
      return TRUE;
    case LVIR_BOUNDS:
      rect = layout.Bounds(index);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT HitTest(HWND window, const ListViewState& state, LPARAM lParam) {
  if (lParam == 0) return -1;
  auto& test = *reinterpret_cast<LVHITTESTINFO*>(lParam);
  const ListViewLayout layout(window, state);
  test.iItem = layout.ItemAt(test.pt);
  test.iSubItem = 0;
  test.flags = LVHT_NOWHERE;
  if (test.iItem >= 0) {
    const RECT icon = layout.IconRect(test.iItem);
    // Everything in the cell outside the image counts as the label, margins included.
    test.flags = PtInRect(&icon, test.pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }
  return test.iItem;
}

LRESULT EnsureVisible(HWND window, ListViewState& state, int index) {
  if (!state.Valid(index)) return FALSE;
  const int scroll = ListViewLayout(window, state).ScrollToShow(index);
  // ScrollToShow returns the present scroll for a cell that is wholly in view, and then nothing is
  // redrawn.
  if (scroll != state.scroll) {
    state.scroll = scroll;
    RedrawClient(window);
  }
  return TRUE;
}

LRESULT SetSpacing(HWND window, ListViewState& state, LPARAM lParam) {
  // Read before the change, because the answer is the previous spacing, including one that came
  // from the images.
  const SIZE cell = ListViewLayout(window, state).Cell();
  // The words are signed: 0xFFFF becomes -1, is stored as 0, and ListViewLayout then takes that
  // side from the image size.
  const auto cx = static_cast<short>(LOWORD(lParam));
  const auto cy = static_cast<short>(HIWORD(lParam));
  // -1 goes back to the spacing the images give.
  state.spacing = SIZE{cx < 0 ? 0 : cx, cy < 0 ? 0 : cy};
  RedrawClient(window);
  return MAKELPARAM(cell.cx, cell.cy);
}

LRESULT GetItem(HWND window, const ListViewState& state, LPARAM lParam) {
  if (lParam == 0) return FALSE;
  auto& item = *reinterpret_cast<LVITEMW*>(lParam);
  if (!state.Valid(item.iItem) || item.iSubItem != 0) return FALSE;
  // Only the state bits the caller named in stateMask are reported.
  if ((item.mask & LVIF_STATE) != 0) item.state = state.StateOf(item.iItem) & item.stateMask;
  // An owner-data list stores no param, so the caller's field is left as it was.
  if ((item.mask & LVIF_PARAM) != 0 && !state.OwnerData())
    item.lParam = state.items[static_cast<std::size_t>(item.iItem)].param;
  if ((item.mask & (LVIF_TEXT | LVIF_IMAGE)) != 0) {
    // A request for text needs a buffer with room for at least the terminator, since DescribeItem
    // writes into it.
    if ((item.mask & LVIF_TEXT) != 0 && (item.pszText == nullptr || item.cchTextMax <= 0))
      return FALSE;
    // When only the image is wanted, DescribeItem still gets a place for its terminator, so it
    // never touches the caller's text.
    wchar_t none[1];
    const bool text = (item.mask & LVIF_TEXT) != 0;
    const int image = DescribeItem(window, state, item.iItem, item.mask, text ? item.pszText : none,
                                   text ? item.cchTextMax : 1);
    if ((item.mask & LVIF_IMAGE) != 0) item.iImage = image;
  }
  return TRUE;
}

// Stores what the record names in a kept item; an owner-data list keeps
// only states.
bool Store(ListViewItem& stored, const LVITEMW& item) {
  try {
    // The text comes first because copying it is the one step that can fail: on false, image and
    // param are still the old ones. A null text is stored as an empty one.
    if ((item.mask & LVIF_TEXT) != 0) stored.text = item.pszText != nullptr ? item.pszText : L"";
  } catch (const std::bad_alloc&) {
    return false;
  }
  if ((item.mask & LVIF_IMAGE) != 0) stored.image = item.iImage;
  if ((item.mask & LVIF_PARAM) != 0) stored.param = item.lParam;
  return true;
}

LRESULT SetItem(HWND window, ListViewState& state, LPARAM lParam) {
  if (lParam == 0) return FALSE;
  const auto& item = *reinterpret_cast<const LVITEMW*>(lParam);
  if (!state.Valid(item.iItem) || item.iSubItem != 0) return FALSE;
  // For an owner-data list text, image and param are passed over without an error, and only the
  // state below takes effect.
  if (!state.OwnerData() && !Store(state.items[static_cast<std::size_t>(item.iItem)], item))
    return FALSE;
  if ((item.mask & LVIF_STATE) != 0)
    ChangeItemState(window, state, item.iItem, item.state, item.stateMask);
  RedrawClient(window);
  return TRUE;
}

LRESULT InsertItem(HWND window, ListViewState& state, LPARAM lParam) {
  // An owner-data list grows through LVM_SETITEMCOUNT only.
  if (lParam == 0 || state.OwnerData()) return -1;
  const auto& item = *reinterpret_cast<const LVITEMW*>(lParam);
  if (item.iSubItem != 0) return -1;
  // An index out of range is moved to the nearest end: with five items, 100 appends as item 5 and
  // -3 inserts at 0.
  const int index = std::clamp(item.iItem, 0, state.Count());
  ListViewItem stored;
  // The item is completed apart from the list, so running out of memory leaves the list, the
  // selection and the focus as they were.
  if (!Store(stored, item)) return -1;
  try {
    state.items.insert(state.items.begin() + index, std::move(stored));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Selection and focus are shifted before the new item's own state is set; the other way round,
  // that state would move on to the next item.
  state.selected.Insert(index);
  // With the focus on item 2, an insertion at 2 moves it to 3. No focus (-1) is below every index
  // and stays.
  if (state.focused >= index) ++state.focused;
  if ((item.mask & LVIF_STATE) != 0)
    ChangeItemState(window, state, index, item.state, item.stateMask);
  RedrawClient(window);
  return index;
}

}  // namespace

LRESULT HandleListViewMessage(HWND window, ListViewState& state, UINT message, WPARAM wParam,
                              LPARAM lParam) {
  // A wParam of -1 survives the cast: it means all items for LVM_SETITEMSTATE and the start of the
  // list for LVM_GETNEXTITEM, and the other messages refuse it as invalid.
  const int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_SETIMAGELIST:
      return SetImageList(window, state, wParam, lParam);
    case LVM_GETIMAGELIST:
      return GetImageList(state, wParam);
    case LVM_GETITEMCOUNT:
      return state.Count();
    case LVM_SETITEMCOUNT:
      return SetItemCount(window, state, wParam, lParam);
    case LVM_DELETEITEM:
      return DeleteItem(window, state, index);
    case LVM_DELETEALLITEMS:
      return DeleteAll(window, state);
    case LVM_GETNEXTITEM:
      return NextItem(state, index, LOWORD(lParam));
    case LVM_GETITEMRECT:
      return ItemRect(window, state, index, lParam);
    case LVM_HITTEST:
      return HitTest(window, state, lParam);
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(window, state, index);
    case LVM_REDRAWITEMS:
      // The range of items in the parameters is not used; the whole client area is redrawn.
      RedrawClient(window);
      return TRUE;
    case LVM_GETTOPINDEX:
      return 0;  // an icon view has no top item, as on Windows
    case LVM_GETCOUNTPERPAGE:
      return state.Count();  // in an icon view every item counts, as on Windows
    case LVM_SETITEMSTATE: {
      if (lParam == 0 || (index != -1 && !state.Valid(index))) return FALSE;
      const auto& item = *reinterpret_cast<const LVITEMW*>(lParam);
      ChangeItemState(window, state, index, item.state, item.stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      // lParam is the mask of the state bits asked for; an invalid index reads as having none of
      // them.
      return state.Valid(index) ? static_cast<LRESULT>(state.StateOf(index) & lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
      return state.selected.Count();
    case LVM_SETICONSPACING:
      return SetSpacing(window, state, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A mask of 0 changes every bit.
      const DWORD mask = wParam == 0 ? ~DWORD{0} : static_cast<DWORD>(wParam);
      const DWORD previous = state.extendedStyle;
      // Bits outside the mask keep their value: from 0x21, a mask of 0x20 with a value of 0 leaves
      // 0x01.
      state.extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
      RedrawClient(window);
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state.extendedStyle;
    case LVM_GETITEMW:
      return GetItem(window, state, lParam);
    case LVM_SETITEMW:
      return SetItem(window, state, lParam);
    case LVM_INSERTITEMW:
      return InsertItem(window, state, lParam);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace platform::user32::controls
