/*
 * Turns a range into rectangles and back again. LayOutScrollBar places the arrow boxes, track and
 * thumb; hit testing, dragging and drawing then work from that layout, so they agree on where each
 * part lies. No state is kept here: the caller supplies the bar, the range and the layout.
 */
#include "controls/scrollbar/VerticalScrollBar.h"

#include <algorithm>

#include "controls/common/Edges.h"
#include "controls/common/SystemBrush.h"

namespace platform::user32::controls {

namespace {

// A thumb never gets shorter than this, however long the content.
constexpr LONG kMinimumThumb = 8;

LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Right and bottom edges lie outside, so a point on the edge shared by two parts hits just one of
// them.
bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

LONG Furthest(const ScrollRange& range) { return std::max<LONG>(range.total - range.page, 0); }

// The track's length that the thumb's top can travel.
LONG Travel(const ScrollBarLayout& layout) {
  return Height(layout.track) - Height(layout.thumb);
}

void DrawRaisedBox(HDC dc, const RECT& box) {
  FillRect(dc, &box, SystemBrush(COLOR_BTNFACE));
  DrawButtonBorder(dc, box, false);
}

// A triangle 7, 5, 3 and 1 pixels wide about the box's centre, its point
// up or down.
void DrawArrow(HDC dc, const RECT& box, bool up) {
  DrawRaisedBox(dc, box);
  const LONG middle = (box.left + box.right) / 2;
  const LONG top = (box.top + box.bottom) / 2 - 2;
  for (LONG row = 0; row < 4; ++row) {
    // Pointing up, the half widths run 0, 1, 2, 3, giving rows of 1, 3, 5 and 7 pixels; pointing
    // down they run the other way.
    const LONG half = up ? row : 3 - row;
    const RECT line{middle - half, top + row, middle + half + 1, top + row + 1};
    FillRect(dc, &line, SystemBrush(COLOR_BTNTEXT));
  }
}

}  // namespace

ScrollBarLayout LayOutScrollBar(const RECT& bar, const ScrollRange& range) {
  // In a bar too short for two full arrows each takes half the height, which leaves the track
  // empty or a pixel high.
  const LONG arrow = std::min<LONG>(GetSystemMetrics(SM_CYVSCROLL), Height(bar) / 2);
  ScrollBarLayout layout{};
  layout.lineUp = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
  layout.lineDown = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  layout.track = RECT{bar.left, layout.lineUp.bottom, bar.right, layout.lineDown.top};
  const long long track = Height(layout.track);
  // The thumb is to the track as the page to the whole.
  long long thumb = range.total > 0 ? track * range.page / range.total : track;
  // The lower bound shrinks with a short track, since clamp needs its bounds in order. With a
  // track of 100, a page of 50 and a total of 1000, the thumb would be 5 and becomes 8.
  thumb = std::clamp<long long>(thumb, std::min<long long>(kMinimumThumb, track), track);
  const LONG furthest = Furthest(range);
  // The thumb's top moves over what the thumb leaves free, not the whole track, so the last
  // position puts its bottom at the track's end. In that example position 475 of 950 gives 92 *
  // 475 / 950 = 46.
  const long long along =
      furthest > 0 ? (track - thumb) * std::clamp(range.position, LONG{0}, furthest) / furthest
                   : 0;
  const LONG top = layout.track.top + static_cast<LONG>(along);
  layout.thumb = RECT{bar.left, top, bar.right, top + static_cast<LONG>(thumb)};
  return layout;
}

ScrollBarPart HitScrollBar(const ScrollBarLayout& layout, POINT point) {
  if (Inside(layout.lineUp, point)) return ScrollBarPart::kLineUp;
  if (Inside(layout.lineDown, point)) return ScrollBarPart::kLineDown;
  if (Inside(layout.thumb, point)) return ScrollBarPart::kThumb;
  if (!Inside(layout.track, point)) return ScrollBarPart::kNone;
  // The thumb is as wide as the track, so a point in the track that missed it is either above or
  // below.
  return point.y < layout.thumb.top ? ScrollBarPart::kPageUp : ScrollBarPart::kPageDown;
}

LONG PositionAtThumb(const ScrollBarLayout& layout, const ScrollRange& range, LONG thumbTop) {
  const LONG travel = Travel(layout);
  if (travel <= 0) return 0;
  const LONG along = std::clamp<LONG>(thumbTop - layout.track.top, 0, travel);
  // The reverse of the layout's sum: 46 of 92 pixels gives 950 * 46 / 92 = 475. The product is
  // taken in long long because it can exceed a LONG.
  return static_cast<LONG>(static_cast<long long>(Furthest(range)) * along / travel);
}

void DrawScrollBar(HDC dc, const ScrollBarLayout& layout) {
  FillRect(dc, &layout.track, SystemBrush(COLOR_SCROLLBAR));
  DrawArrow(dc, layout.lineUp, true);
  DrawArrow(dc, layout.lineDown, false);
  if (Height(layout.thumb) > 0) DrawRaisedBox(dc, layout.thumb);
}

}  // namespace platform::user32::controls
