// Filled shapes that GDI here has no call for, made of one-row rectangles.
#pragma once

#include "platform/WinUserControls.h"

namespace platform::user32::controls {

// A disc of the diameter with its bounding square's top left at `corner`,
// filled with the system colour (COLOR_* index).
void FillDisc(HDC context, POINT corner, int diameter, int colour);

}  // namespace platform::user32::controls
