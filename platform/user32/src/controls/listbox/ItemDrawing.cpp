/*
 * Paints the visible part of an ItemList row by row and measures rows for it. DrawItems walks down
 * from the list's top item, works out each row's state and hands the row either to the owner by
 * message or to the plain text drawing, then fills what is left below. Measuring is separate: the
 * owner is asked for an item's height, or the font for a line's.
 */
#include "controls/listbox/ItemDrawing.h"

#include <algorithm>

#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"
#include "platform/ScreenContext.h"

namespace platform::user32::controls {

namespace {

// What a line measures when no context can be had to ask the font.
constexpr int kFallbackLineHeight = 13;

}  // namespace

void DrawPlainItem(HDC dc, const std::wstring& text, RECT rect, UINT state, HBRUSH background) {
  const bool selected = (state & ODS_SELECTED) != 0;
  FillRect(dc, &rect, selected ? SystemBrush(COLOR_HIGHLIGHT) : background);
  if (text.empty()) return;
  // Disabled wins over selected. In the plain case the current colour is set again, which leaves
  // it alone and still yields the value to restore.
  const COLORREF before = SetTextColor(dc, (state & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                           : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : GetTextColor(dc));
  const int mode = SetBkMode(dc, TRANSPARENT);
  rect.left += 2;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(dc, mode);
  SetTextColor(dc, before);
}

void DrawOwnerItem(HDC dc, const ItemOwner& owner, int itemId, ULONG_PTR data, const RECT& rect,
                   UINT state) {
  DRAWITEMSTRUCT record{
      owner.type, owner.id, static_cast<UINT>(itemId), ODA_DRAWENTIRE, state, owner.control, dc,
      rect,       data};
  // The owner may leave the context changed; the next item starts afresh.
  const int saved = SaveDC(dc);
  SendMessageW(owner.owner, WM_DRAWITEM, owner.id, reinterpret_cast<LPARAM>(&record));
  RestoreDC(dc, saved);
}

void DrawItems(HDC dc, const ItemList& items, const ItemOwner& owner, const RECT& view,
               int highlighted, UINT state, HBRUSH background) {
  const int width = view.right - view.left;
  LONG bottom = view.top;
  // A row that starts inside the view is drawn even if it ends below it.
  for (int index = items.Top(); index < items.Count() && bottom < view.bottom; ++index) {
    RECT rect = items.ItemRect(index, width);
    OffsetRect(&rect, view.left, view.top);
    bottom = rect.bottom;
    // Focus goes to the highlighted row alone: with ODS_FOCUS and ODS_DISABLED given, that row
    // gets both plus ODS_SELECTED, the others just ODS_DISABLED.
    const UINT itemState =
        (state & ~ODS_FOCUS) | (index == highlighted ? ODS_SELECTED | (state & ODS_FOCUS) : 0);
    if (owner.ownerDrawn) {
      DrawOwnerItem(dc, owner, index, items.At(index).data, rect, itemState);
    } else {
      DrawPlainItem(dc, items.At(index).text, rect, itemState, background);
    }
  }
  // The last row may reach past the view. In a view 50 high with rows of 20, three rows end at 60,
  // capped to 50, and leave nothing to fill; two leave 40 to 50.
  const RECT rest{view.left, std::min(bottom, view.bottom), view.right, view.bottom};
  if (!IsRectEmpty(&rest)) FillRect(dc, &rest, background);
}

int MeasureItem(const ItemOwner& owner, int itemId, ULONG_PTR data, int width, int height) {
  MEASUREITEMSTRUCT record{owner.type,
                           owner.id,
                           static_cast<UINT>(itemId),
                           static_cast<UINT>(std::max(width, 0)),
                           static_cast<UINT>(height),
                           data};
  // The record is sent with the starting height filled in, so an owner that does not answer leaves
  // that height in force.
  SendMessageW(owner.owner, WM_MEASUREITEM, owner.id, reinterpret_cast<LPARAM>(&record));
  // A list item is at least one pixel and at most 255 high, as LB_SETITEMHEIGHT allows.
  return std::clamp(static_cast<int>(record.itemHeight), 1, 255);
}

int LineHeight(HWND window, HFONT font) {
  const HDC dc = GetDC(window);
  if (dc == nullptr) return kFallbackLineHeight;
  // Without a font the context keeps its default, and there is nothing to put back afterwards.
  const HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  const int height =
      GetTextMetricsW(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : kFallbackLineHeight;
  if (before != nullptr) SelectObject(dc, before);
  ReleaseDC(window, dc);
  return height;
}

}  // namespace platform::user32::controls
