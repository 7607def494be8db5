// A picture scaled to fit a rectangle with its proportions kept.
#pragma once

#include "platform/WinGdi.h"

namespace zandrel {

// Draws the whole bitmap into the top-left corner of (left, top, right,
// bottom) as large as fits with its proportions unchanged; the rest of the
// rectangle is left as it was. Nothing is drawn for a handle that is no
// bitmap or a bitmap without pixels.
void DrawBitmapFit(HBITMAP bitmap, HDC dc, int left, int top, int right, int bottom);

}  // namespace zandrel
