// Where the wrap window's visible parts go, from the rectangle of msgina's
// user-name field in the window's client coordinates and the dialog's
// height: the drop-down button as a square just right of the field, and the
// open list under it down to the dialog's bottom.
#pragma once

#include "platform/WinDef.h"

namespace zandrel {

struct WrapLayout {
  RECT button;
  // The list's window, and the part of the window region that shows it
  // (one pixel wider on each side, from the field's bottom edge down).
  RECT list;
  RECT listArea;
};

// A field near or below the dialog's bottom leaves the list empty rather
// than of a negative height, and its area empty rather than turned over
// onto the field.
WrapLayout LayOutWrap(const RECT& field, int dialogHeight);

}  // namespace zandrel
