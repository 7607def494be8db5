// Drawing and measuring the items of an ItemList: plainly (text on the
// background, the selected item in the highlight colours), or by the owner
// of an owner-drawn list through WM_DRAWITEM and WM_MEASUREITEM.
#pragma once

#include "controls/listbox/ItemList.h"
#include "platform/GdiText.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Who draws and measures owner-drawn items, and what the records name.
struct ItemOwner {
  HWND owner = nullptr;  // gets WM_DRAWITEM and WM_MEASUREITEM
  UINT type = ODT_LISTBOX;
  UINT id = 0;
  HWND control = nullptr;  // the records' hwndItem
  bool ownerDrawn = false;
};

// Draws the items that show in `view` (client coordinates, the list's top
// item at its top) and fills the rest with `background`. `highlighted` is
// drawn selected; `state` adds ODS_FOCUS or ODS_DISABLED to every item.
void DrawItems(HDC dc, const ItemList& items, const ItemOwner& owner, const RECT& view,
               int highlighted, UINT state, HBRUSH background);

// One item: by the owner (itemId -1 draws the empty selection field of a
// combo box), or as text on the background, highlighted when selected.
void DrawOwnerItem(HDC dc, const ItemOwner& owner, int itemId, ULONG_PTR data, const RECT& rect,
                   UINT state);
void DrawPlainItem(HDC dc, const std::wstring& text, RECT rect, UINT state, HBRUSH background);

// Asks the owner for the height of an item (itemId -1: a combo box's
// selection field) that is `width` wide; `height` is what it starts with.
int MeasureItem(const ItemOwner& owner, int itemId, ULONG_PTR data, int width, int height);

// The height of a line of text in the font (NULL: the context's default).
int LineHeight(HWND window, HFONT font);

}  // namespace platform::user32::controls
