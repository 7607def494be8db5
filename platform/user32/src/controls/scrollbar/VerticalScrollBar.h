// The vertical scroll bar a control draws at its right edge: its parts for
// a position within a range, the part a point hits, the position a dragged
// thumb stands for, and its picture (raised arrow boxes, a grey track, a
// raised thumb).
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// In the control's units: the view shows `page` of `total`, from `position`
// (0 to total - page).
struct ScrollRange {
  LONG page;
  LONG total;
  LONG position;
};

enum class ScrollBarPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct ScrollBarLayout {
  RECT lineUp;
  RECT lineDown;
  // Between the arrow boxes; the thumb lies in it.
  RECT track;
  RECT thumb;
};

// `bar` is the strip the bar fills, SM_CXVSCROLL wide.
ScrollBarLayout LayOutScrollBar(const RECT& bar, const ScrollRange& range);
ScrollBarPart HitScrollBar(const ScrollBarLayout& layout, POINT point);
// The position shown when the thumb's top is at `thumbTop`, within the
// range.
LONG PositionAtThumb(const ScrollBarLayout& layout, const ScrollRange& range, LONG thumbTop);
void DrawScrollBar(HDC dc, const ScrollBarLayout& layout);

}  // namespace platform::user32::controls
