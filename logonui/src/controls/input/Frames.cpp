#include "controls/input/Frames.h"

namespace zandrel {

namespace {

void Grow(RECT& rect) {
  --rect.left;
  --rect.top;
  ++rect.right;
  ++rect.bottom;
}

// One rectangle in one colour, then the next one a pixel further out.
void DrawTwoRectangles(CDC& dc, RECT rect, COLORREF color) {
  dc.Draw3dRect(&rect, color, color);
  Grow(rect);
  dc.Draw3dRect(&rect, color, color);
}

}  // namespace

void DrawEditFrame(CDC& dc, RECT client, COLORREF color) {
  Grow(client);
  client.top -= 3;
  DrawTwoRectangles(dc, client, color);
}

void DrawDropDownFrame(CDC& dc, RECT client, COLORREF color) {
  RECT frame = client;
  Grow(frame);
  DrawTwoRectangles(dc, frame, color);
  CPen pen(PS_SOLID, 1, color);
  const HGDIOBJ previous = dc.SelectObject(&pen);
  const int middle = (client.bottom - client.top) / 2 - 2;
  for (int i = 0; i < 4; ++i) {
    // LineTo leaves out the end point: rows of 7, 5, 3 and 1 pixels.
    dc.MoveTo(client.right - 10 + i, middle + i);
    dc.LineTo(client.right - 3 - i, middle + i);
  }
  dc.MoveTo(client.right - 14, client.top);
  dc.LineTo(client.right - 14, client.bottom);
  dc.SelectObject(previous);
}

void DrawListFrame(CDC& dc, RECT client, CBrush& brush) {
  Grow(client);
  dc.FrameRect(&client, &brush);
  Grow(client);
  dc.FrameRect(&client, &brush);
}

}  // namespace zandrel
