// The LISTBOX class: a single-selection list of texts, or of item data that
// the owner draws (LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE with a height
// asked per item). LBN_SELCHANGE reaches the parent of an LBS_NOTIFY list
// only when the user changes the selection, never for LB_SETCURSEL.
#pragma once

#include "controls/listbox/ItemDrawing.h"
#include "controls/listbox/ItemList.h"

namespace platform::user32::controls {

struct ListBoxState {
  ItemList items;
  DWORD style = 0;
  HFONT font = nullptr;
  // The height of an item of a list whose items share one height.
  int itemHeight = 0;
  bool focused = false;
  // The mouse button went down in the list and is not up yet.
  bool tracking = false;
};

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The LB_* messages (ListBoxMessages.cpp).
LRESULT HandleListBoxMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam,
                             LPARAM lParam);

// Who draws and measures the list's items.
ItemOwner OwnerOf(HWND window, const ListBoxState& state);

}  // namespace platform::user32::controls
