// Changes of the items' selected and focused states, each told to the
// parent as LVN_ITEMCHANGED.
#include "controls/common/ParentMessages.h"
#include "controls/listview/ListView.h"

namespace platform::user32::controls {

namespace {

// Beyond this many selected items, clearing them is told as one change of
// all items (index -1) rather than one notification each.
constexpr int kItemByItemLimit = 64;

void NotifyChange(HWND window, const ListViewState& state, int index, UINT before, UINT after) {
  NMLISTVIEW change{};
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = index;
  change.uNewState = after;
  change.uOldState = before;
  change.uChanged = LVIF_STATE;
  // For an owner-data list, or an index such as -1 that names no item, lParam stays 0.
  if (!state.OwnerData() && state.Valid(index))
    change.lParam = state.items[static_cast<std::size_t>(index)].param;
  SendNotify(window, change.hdr);
}

void ChangeOne(HWND window, ListViewState& state, int index, UINT value, UINT mask) {
  const UINT before = state.StateOf(index);
  // Bits outside mask keep their value: with selected (2) and focused (1) both set, value 0 and
  // mask 2 give (3 & ~2) | 0 = 1, so only the selection goes.
  const UINT after = (before & ~mask) | (value & mask);
  if (after == before) return;
  state.selected.Set(index, (after & LVIS_SELECTED) != 0);
  if ((after & LVIS_FOCUSED) != 0) {
    const int previous = state.focused;
    state.focused = index;
    if (state.Valid(previous) && previous != index) {
      // focused already names the new item, so StateOf(previous) gives the state after the move,
      // and the focus bit is added back for the state before it.
      NotifyChange(window, state, previous, state.StateOf(previous) | LVIS_FOCUSED,
                   state.StateOf(previous));
    }
  } else if (state.focused == index) {
    state.focused = -1;
  }
  NotifyChange(window, state, index, before, after);
}

void ClearSelection(HWND window, ListViewState& state, int keep) {
  // The bulk path clears keep as well; both callers select it again afterwards. Exactly 64
  // selected items are still told one by one.
  if (state.selected.Count() > kItemByItemLimit) {
    state.selected.SetAll(0, false);
    NotifyChange(window, state, -1, LVIS_SELECTED, 0);
    return;
  }
  // The next item is found by number, not by iterator, because ChangeOne edits the ranges during
  // the walk.
  for (int index = state.selected.NextAfter(-1); index != -1;
       index = state.selected.NextAfter(index)) {
    if (index != keep) ChangeOne(window, state, index, 0, LVIS_SELECTED);
  }
}

}  // namespace

void ChangeItemState(HWND window, ListViewState& state, int index, UINT value, UINT mask) {
  mask &= LVIS_SELECTED | LVIS_FOCUSED;
  if (mask == 0) return;
  InvalidateRect(window, nullptr, TRUE);
  if (index == -1) {
    // Every item at once: one notification for all.
    if ((mask & LVIS_SELECTED) != 0)
      state.selected.SetAll(state.Count(), (value & LVIS_SELECTED) != 0);
    if ((mask & LVIS_FOCUSED) != 0 && (value & LVIS_FOCUSED) == 0) state.focused = -1;
    NotifyChange(window, state, -1, 0, value & mask);
    return;
  }
  if ((state.style & LVS_SINGLESEL) != 0 && (mask & value & LVIS_SELECTED) != 0)
    ClearSelection(window, state, index);
  ChangeOne(window, state, index, value, mask);
}

// Moving from item 2, selected and focused, to item 5 tells the parent three changes: item 2 from
// 3 to 1, item 2 from 1 to 0, then item 5 from 0 to 3.
void SelectOnly(HWND window, ListViewState& state, int index) {
  ClearSelection(window, state, index);
  if (state.Valid(index)) {
    ChangeItemState(window, state, index, LVIS_SELECTED | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
  }
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace platform::user32::controls
