// One-pixel edges in system colours: the raised and sunken borders of push
// buttons and boxes, and the etched frame of statics.
#pragma once

#include "platform/GdiDrawing.h"
#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// Draws the top and left edges of the rectangle in one system colour and
// its right and bottom edges in another (COLOR_* indexes).
void DrawEdges(HDC context, const RECT& rect, int topLeftColour, int bottomRightColour);

// A raised border two pixels deep, as a push button's; sunken turns it in.
void DrawButtonBorder(HDC context, const RECT& rect, bool sunken);

// Gives the rectangle `by` pixels less on every side.
RECT Inset(RECT rect, int by);

}  // namespace platform::user32::controls
