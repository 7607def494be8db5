// The 32-bit, top-down bitmaps that windows paint into, and the part of a
// top-level window that they keep.
#pragma once

#include "core/WindowManager.h"
#include "platform/WinUser.h"

namespace platform::user32 {

// A DIB section of at least 1 x 1 pixels; null with the last error set.
HBITMAP NewWindowSurface(int width, int height);

// What of a top-level window at `window` (screen coordinates) can be kept to
// be shown, in the window's own coordinates. A window may declare any size
// (a dialog template asks for up to 32767 dialog units a side), but no more
// than a screenful of it can be shown at once, so a top-level window's
// surface and a layered window's look hold at most a screenful: on each
// axis the whole window where it fits the screen, else the screen's length
// of it that covers the part on the screen (the right part of a wide window
// placed left of the screen). What the window draws outside is cut off, as
// at any bitmap's edge, and a window of any size costs at most a screenful.
RECT KeptPart(const RECT& window, SIZE screen);

// Gives the top-level window a surface for the part it keeps where it now
// is, when that is another part than its surface holds, with what both
// hold copied over; a layered window's look the same. True when the surface
// was replaced, so that the window is to be repainted. While a context
// draws into the surface it stays, and the last context to close refits it.
// Under the manager's lock.
bool RefitSurfaces(WindowManager& manager, Window& window);

}  // namespace platform::user32
