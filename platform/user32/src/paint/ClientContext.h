// The contexts that BeginPaint and GetDC hand out for a window. A context's
// (0, 0) is the window's client origin, and what lands in the top-level
// window's bitmap is only what the window may show: its client area (with
// CS_PARENTDC, its parent's), cut to the client areas of its ancestors. So
// a child draws in its own coordinates and lands at its offset, clipped.
// Where all that the context reaches may be shown (a child inside its
// ancestors, the usual case), the context draws straight into the top-level
// bitmap through a view of it, and opening and closing copy nothing. Else it
// draws into a bitmap of its own, filled from the top-level bitmap when it
// is opened, and closing it copies back the part that may be shown.
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

// Opens a context over the window; all null with the last error set when
// the window has no top-level bitmap or GDI fails. Under the manager's lock.
ClientContext OpenClientContext(WindowManager& manager, Window& window);
// Copies what the window may show back into the top-level bitmap and
// deletes the context. Under the manager's lock.
void CloseClientContext(WindowManager& manager, Window& window, ClientContext& context);

// Deletes the contexts still handed out for a window that goes, without
// copying anything back.
void DropClientContexts(Window& window);

}  // namespace platform::user32
