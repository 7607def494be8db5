// The 32-bit, top-down bitmaps that windows paint into.
#pragma once

#include "platform/WinUser.h"

namespace platform::user32 {

// A DIB section of at least 1 x 1 pixels; null with the last error set.
HBITMAP NewWindowSurface(int width, int height);

// What of a window of `window` size can be kept to be shown: a window may
// declare any size (a dialog template asks for up to 32767 dialog units a
// side), but no more than a screenful of it can be shown at once, so a
// top-level window's surface and a layered window's look hold at most the
// screenful at its top-left corner, in the window's own coordinates. What
// the window draws further right or down is cut off, as at any bitmap's
// edge, and a window of any size costs at most a screenful.
SIZE ShownSize(SIZE window, SIZE screen);

}  // namespace platform::user32
