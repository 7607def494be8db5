// The COMBOBOX class as a drop-down list: a selection field and a list that
// drops below it in a popup window ("ComboLBox") made with the combo box
// and destroyed with it. Items are texts, or owner-drawn with a fixed
// height (CBS_OWNERDRAWFIXED), with or without strings. The parent hears
// CBN_DROPDOWN before the list shows (so it may fill it), CBN_SELCHANGE when
// the user changes the selection, then CBN_CLOSEUP, and CBN_SETFOCUS and
// CBN_KILLFOCUS.
#pragma once

#include "controls/listbox/ItemDrawing.h"
#include "controls/listbox/ItemList.h"

namespace platform::user32::controls {

struct ComboBoxState {
  ItemList items;
  DWORD style = 0;
  HFONT font = nullptr;
  int fieldHeight = 0;    // of the item in the selection field
  int itemHeight = 0;     // of each item in the list
  int droppedHeight = 0;  // the most the dropped list may take
  HWND list = nullptr;
  bool dropped = false;
  // The item the dropped list shows selected, which the user moves with the
  // mouse or keys until the list closes.
  int highlighted = ItemList::kNone;
  bool focused = false;
};

inline constexpr const wchar_t* kDroppedListClass = L"ComboLBox";

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DroppedListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The CB_* messages (ComboBoxMessages.cpp).
LRESULT HandleComboBoxMessage(HWND window, ComboBoxState& state, UINT message, WPARAM wParam,
                              LPARAM lParam);

// Shows the list below the field, after telling the parent; hides it and
// makes `chosen` (kNone: nothing) the selection (ComboBoxProcedure.cpp).
void DropDown(HWND window, ComboBoxState& state);
void CloseUp(HWND window, ComboBoxState& state, int chosen);

ItemOwner OwnerOf(HWND window, const ComboBoxState& state);

// The dropped list's frame, inside which its items lie (DroppedList.cpp).
inline constexpr int kListRim = 1;
void ShrinkByListRim(RECT& rect);

// The field's height from the item heights: a three-pixel rim round the item.
inline int FieldWindowHeight(const ComboBoxState& state) { return state.fieldHeight + 6; }

}  // namespace platform::user32::controls
