/*
 * Turns item indices into rectangles and points back into indices for a grid that scrolls along
 * one axis. The constructor takes a snapshot of the client size, cell size, count and scroll, and
 * the other methods compute from that alone, so a layout must be built anew after the state or
 * window changes. Index / perLine_ gives the line along the flow and index % perLine_ the place
 * within it; only the first is shifted by the scroll.
 */
#include "controls/listview/ListViewLayout.h"

#include <algorithm>
#include <cstdint>

#include "controls/listbox/ItemDrawing.h"
#include "platform/GdiCoordinates.h"

namespace platform::user32::controls {

namespace {

// The image size of a list view without a normal image list.
constexpr SIZE kDefaultIcon{32, 32};

}  // namespace

ListViewLayout::ListViewLayout(HWND window, const ListViewState& state)
    : columns_((state.style & LVS_ALIGNLEFT) != 0), count_(state.Count()), scroll_(state.scroll) {
  RECT client{};
  GetClientRect(window, &client);
  client_ = SIZE{client.right, client.bottom};
  int cx = kDefaultIcon.cx;
  int cy = kDefaultIcon.cy;
  if (state.normalImages != nullptr) ImageList_GetIconSize(state.normalImages, &cx, &cy);
  // Sizes and places within window coordinates, however large the images.
  icon_ = SIZE{ClampCoordinate(cx), ClampCoordinate(cy)};
  cell_.cx = state.spacing.cx > 0 ? state.spacing.cx : icon_.cx + 2 * kCellMargin;
  cell_.cy = state.spacing.cy > 0 ? state.spacing.cy
                                  : icon_.cy + 3 * kCellMargin + LineHeight(window, state.font);
  // At least 1 even when the client area is smaller than a cell, because the methods below divide
  // by it.
  perLine_ = std::max<LONG>(1, columns_ ? client_.cy / cell_.cy : client_.cx / cell_.cx);
}

RECT ListViewLayout::Bounds(int index) const {
  const int along = index / perLine_;
  const int across = index % perLine_;
  const std::int64_t x =
      columns_ ? std::int64_t{along} * cell_.cx - scroll_ : std::int64_t{across} * cell_.cx;
  const std::int64_t y =
      columns_ ? std::int64_t{across} * cell_.cy : std::int64_t{along} * cell_.cy - scroll_;
  return RECT{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + cell_.cx),
              ClampCoordinate(y + cell_.cy)};
}

RECT ListViewLayout::IconRect(int index) const {
  const RECT cell = Bounds(index);
  const LONG left = cell.left + (cell_.cx - icon_.cx) / 2;
  return RECT{left, cell.top + kCellMargin, left + icon_.cx, cell.top + kCellMargin + icon_.cy};
}

RECT ListViewLayout::LabelRect(int index) const {
  const RECT cell = Bounds(index);
  return RECT{cell.left, IconRect(index).bottom + kCellMargin, cell.right, cell.bottom};
}

int ListViewLayout::ItemAt(POINT point) const {
  if (point.x < 0 || point.y < 0) return -1;
  const std::int64_t x = columns_ ? std::int64_t{point.x} + scroll_ : point.x;
  const std::int64_t y = columns_ ? point.y : std::int64_t{point.y} + scroll_;
  const std::int64_t column = x / cell_.cx;
  const std::int64_t row = y / cell_.cy;
  // The strip left over beyond the last whole cell of a line belongs to no item; without this test
  // it would hit the first item of the next line.
  if (columns_ ? row >= perLine_ : column >= perLine_) return -1;
  const std::int64_t index = columns_ ? column * perLine_ + row : row * perLine_ + column;
  return index < count_ ? static_cast<int>(index) : -1;
}

int ListViewLayout::FirstShown() const {
  const LONG step = columns_ ? cell_.cx : cell_.cy;
  const std::int64_t lines = std::max(0, scroll_) / step;
  return static_cast<int>(std::min<std::int64_t>(INT32_MAX, lines * perLine_));
}

int ListViewLayout::ShownEnd() const {
  const LONG step = columns_ ? cell_.cx : cell_.cy;
  const LONG extent = columns_ ? client_.cx : client_.cy;
  // Rounded up to include a line that shows only in part: scroll 30, extent 100 and step 40 give
  // 169 / 40 = 4 lines.
  const std::int64_t lines = (std::max(0, scroll_) + extent + step - 1) / step;
  return static_cast<int>(std::min<std::int64_t>(INT32_MAX, lines * perLine_));
}

int ListViewLayout::ScrollToShow(int index) const {
  const RECT cell = Bounds(index);
  const LONG start = columns_ ? cell.left : cell.top;
  const LONG end = columns_ ? cell.right : cell.bottom;
  const LONG extent = columns_ ? client_.cx : client_.cy;
  if (start < 0) return ClampCoordinate(std::int64_t{scroll_} + start);
  // Scrolls just far enough: a cell from 80 to 120 in an extent of 100 moves the scroll by 20. A
  // cell larger than the view is aligned at its start instead, which is what the min is for.
  if (end > extent) return ClampCoordinate(std::int64_t{scroll_} + std::min(start, end - extent));
  return scroll_;
}

}  // namespace platform::user32::controls
