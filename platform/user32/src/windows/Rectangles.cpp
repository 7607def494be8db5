// Rectangle arithmetic. Rectangles are half-open: right and bottom lie
// outside.
#include <algorithm>

#include "core/Coordinates.h"
#include "platform/WinUser.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  // Null is the one failure here, and no error code is set for it.
  if (rect == nullptr) return FALSE;
  const POINT topLeft = platform::user32::Moved(POINT{rect->left, rect->top}, dx, dy);
  const POINT bottomRight = platform::user32::Moved(POINT{rect->right, rect->bottom}, dx, dy);
  *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  // Inverted edges count as empty too, as does null: left 5 with right 5 or right 3 gives TRUE.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  // With left 0 and right 10, x = 9 is inside and x = 10 is not, so two rectangles sharing an edge
  // never both claim a point.
  return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
                 point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Disjoint inputs give crossed edges: spans 0-10 and 20-30 yield left 20, right 10, which the
  // empty test below turns into zeros. Working in a local lets result be the same rectangle as a
  // or b.
  const RECT both{std::max(a->left, b->left), std::max(a->top, b->top),
                  std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
  *result = IsRectEmpty(&both) ? RECT{0, 0, 0, 0} : both;
  return IsRectEmpty(result) ? FALSE : TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b) {
  if (result == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty input is left out altogether; otherwise its position would still stretch the union,
  // as a zero rectangle would pull it to the origin.
  if (IsRectEmpty(a)) {
    *result = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
  } else if (IsRectEmpty(b)) {
    *result = *a;
  } else {
    *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                   std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  }
  return IsRectEmpty(result) ? FALSE : TRUE;
}
