// The contexts that BeginPaint and GetDC hand out for a window. A context's
// (0, 0) is the window's client origin, and it draws straight into the part
// of the top-level window's bitmap that the window may show: its client
// area (with CS_PARENTDC, its parent's), cut to the client areas of its
// ancestors and to the bitmap, through a view of that part whose origin the
// context places at the client's. So a child draws in its own coordinates
// and lands at its offset, clipped, and opening and closing copy nothing.
// While a context is open the top-level bitmap stays: a refit waits for the
// last one to close (paint/WindowSurface.h).
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

// Opens a context over the window; all null with the last error set when
// the window has no top-level bitmap or GDI fails. Under the manager's lock.
ClientContext OpenClientContext(WindowManager& manager, Window& window);
// Deletes the context; true when it was the last over its top-level window
// and that window's surface was refitted then, so that the top-level window
// is to be repainted. Under the manager's lock.
bool CloseClientContext(WindowManager& manager, ClientContext& context);

// Deletes the contexts still handed out for a window that goes.
void DropClientContexts(WindowManager& manager, Window& window);

}  // namespace platform::user32
