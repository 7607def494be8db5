// The contexts that BeginPaint and GetDC hand out for a window. Each draws
// into a bitmap of its own whose (0, 0) is the window's client origin, filled
// from the top-level window's bitmap when it is opened; closing it copies
// back only what the window may show: its client area (with CS_PARENTDC,
// its parent's), cut to the client areas of its ancestors. So a child draws
// in its own coordinates and lands at its offset, clipped.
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
