// Points, sizes and rectangles with the operations the windows and pages
// use; each is its Win32 record, so it passes wherever the record does.
#pragma once

#include <utility>

#include "platform/WinDef.h"
#include "platform/WinUser.h"

// Gives the Win32 geometry records constructors, comparison and arithmetic without adding data, so
// the layout stays that of the record. Records convert implicitly to these classes, which lets a
// plain RECT, POINT or SIZE go wherever the class is expected. A rectangle is half-open: left and
// top belong to it, right and bottom do not, and emptiness, size and hit tests all follow from
// that. Nothing keeps the edges in order, so a rectangle can be inverted until NormalizeRect is
// called.
class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int width, int height) : SIZE{width, height} {}
  constexpr CSize(SIZE size) : SIZE(size) {}
  constexpr bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
};

class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
  constexpr CPoint(POINT point) : POINT(point) {}
  // The point packed in a mouse message's lParam.
  explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}
  constexpr void Offset(int dx, int dy) { x += dx, y += dy; }
  constexpr bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& rect) : RECT(rect) {}
  // The far edges are the corner plus the size: point (10, 20) with size 30 by 40 gives right 40
  // and bottom 60.
  constexpr CRect(POINT topLeft, SIZE size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return {Width(), Height()}; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  // Integer division drops the half: edges 0 and 5 give 2.
  constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // An inverted rectangle counts as empty too. (5, 5, 5, 5) is empty but not null, as IsRectNull
  // wants four zeros.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles never
  // both claim a point. An inverted rectangle contains no point.
  constexpr bool PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  constexpr void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  constexpr void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  constexpr void OffsetRect(POINT by) { OffsetRect(by.x, by.y); }
  // Each amount pushes its own edge outwards, so the width grows by l + r; a negative amount pulls
  // the edge in.
  constexpr void InflateRect(int l, int t, int r, int b) {
    left -= l, top -= t, right += r, bottom += b;
  }
  constexpr void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
  // Deflating by more than the size is not stopped: a width of 10 deflated by 6 on both sides
  // becomes -2, which IsRectEmpty reports as empty.
  constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // Moves all four edges by the same distance, so the size is kept.
  constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The overlap of the two (empty when they do not meet); whether there is one.
  bool IntersectRect(const RECT& a, const RECT& b) { return ::IntersectRect(this, &a, &b); }
  // The smallest rectangle around both; an empty one is ignored, and the result is false when both
  // are empty.
  bool UnionRect(const RECT& a, const RECT& b) { return ::UnionRect(this, &a, &b); }

  constexpr operator LPRECT() { return this; }
  constexpr operator const RECT*() const { return this; }
  constexpr bool operator==(const RECT& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
  }
};
