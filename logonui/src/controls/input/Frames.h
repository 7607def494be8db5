// The frames the input controls draw around themselves, just outside their
// client area (their classes draw through the parent's context, so the
// frame shows on the dialog around the control).
#pragma once

#include "platform/mfc/DeviceContext.h"

namespace zandrel {

// Two one-pixel rectangles 1 and 2 pixels outside `client`, reaching 3
// pixels higher at the top, where an edit's text sits close to its edge.
void DrawEditFrame(CDC& dc, RECT client, COLORREF color);

// Two one-pixel rectangles 1 and 2 pixels outside `client`, and inside it
// the drop-down arrow (rows 7, 5, 3 and 1 pixels wide) with the separator
// 14 pixels from the right edge.
void DrawDropDownFrame(CDC& dc, RECT client, COLORREF color);

// Two one-pixel rectangles 1 and 2 pixels outside `client`.
void DrawListFrame(CDC& dc, RECT client, CBrush& brush);

}  // namespace zandrel
