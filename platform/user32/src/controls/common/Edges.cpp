/*
 * Builds borders from one-pixel filled rectangles; a button border is two nested rings, the inner
 * one drawn on the rectangle shrunk by one pixel.
 */
#include "controls/common/Edges.h"

#include "controls/common/SystemBrush.h"

namespace platform::user32::controls {

void DrawEdges(HDC context, const RECT& rect, int topLeftColour, int bottomRightColour) {
  if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
  // The top and left strips stop a pixel short, so the shared corners take the bottom-right
  // colour: in a 10 by 10 square at 0,0 the top covers x 0 to 8 and the bottom 0 to 9.
  const RECT top{rect.left, rect.top, rect.right - 1, rect.top + 1};
  const RECT left{rect.left, rect.top, rect.left + 1, rect.bottom - 1};
  const RECT bottom{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  const RECT right{rect.right - 1, rect.top, rect.right, rect.bottom};
  FillRect(context, &top, SystemBrush(topLeftColour));
  FillRect(context, &left, SystemBrush(topLeftColour));
  FillRect(context, &bottom, SystemBrush(bottomRightColour));
  FillRect(context, &right, SystemBrush(bottomRightColour));
}

void DrawButtonBorder(HDC context, const RECT& rect, bool sunken) {
  if (sunken) {
    DrawEdges(context, rect, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    DrawEdges(context, Inset(rect, 1), COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    DrawEdges(context, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    DrawEdges(context, Inset(rect, 1), COLOR_3DLIGHT, COLOR_BTNSHADOW);
  }
}

RECT Inset(RECT rect, int by) {
  return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

}  // namespace platform::user32::controls
