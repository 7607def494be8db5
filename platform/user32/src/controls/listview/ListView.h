// The SysListView32 class in icon view: items laid out in a grid of cells
// (LVS_ALIGNLEFT: down the columns, else along the rows), each an image of
// the normal image list over a one-line label. An owner-data list
// (LVS_OWNERDATA) keeps only a count and the selection; its owner describes
// each item when it is drawn or read, through LVN_GETDISPINFOW. Changes of
// an item's state reach the parent as LVN_ITEMCHANGED.
#pragma once

#include <string>
#include <vector>

#include "controls/listview/SelectionRanges.h"
#include "platform/CommCtrl.h"
#include "platform/GdiText.h"

namespace platform::user32::controls {

struct ListViewItem {
  std::wstring text;
  int image = 0;
  LPARAM param = 0;
};

struct ListViewState {
  DWORD style = 0;
  DWORD extendedStyle = 0;
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  std::vector<ListViewItem> items;  // empty for an owner-data list
  int virtualCount = 0;
  SelectionRanges selected;
  int focused = -1;
  SIZE spacing{0, 0};  // 0: from the image size
  int scroll = 0;      // pixels the grid has moved along its flow
  HFONT font = nullptr;
  bool hasFocus = false;

  bool OwnerData() const { return (style & LVS_OWNERDATA) != 0; }
  int Count() const { return OwnerData() ? virtualCount : static_cast<int>(items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  UINT StateOf(int index) const {
    return (selected.Contains(index) ? LVIS_SELECTED : 0U) | (index == focused ? LVIS_FOCUSED : 0U);
  }
};

LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The LVM_* messages (ListViewMessages.cpp).
LRESULT HandleListViewMessage(HWND window, ListViewState& state, UINT message, WPARAM wParam,
                              LPARAM lParam);

// Sets the state bits of `mask` of one item (-1: all) and tells the parent
// of each change (ListViewSelection.cpp).
void ChangeItemState(HWND window, ListViewState& state, int index, UINT value, UINT mask);
// The user's click or key: only `index` selected and focused (-1: none).
void SelectOnly(HWND window, ListViewState& state, int index);

// What the list shows of an item: its text into the buffer and its image
// (negative: none); asks the owner where the item is a callback
// (ListViewPaint.cpp).
int DescribeItem(HWND window, const ListViewState& state, int index, UINT mask, wchar_t* text,
                 int textSize);
void PaintListView(HWND window, const ListViewState& state);

}  // namespace platform::user32::controls
