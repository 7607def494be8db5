// Bitmaps that share an area of another bitmap's pixels, so that a window's
// context can draw straight into its top-level window's bitmap instead of
// into a copy that is copied back when the context closes.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinDef.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

namespace platform {

// A bitmap over the area of `source` whose pixels are the source's own: what
// is drawn into one shows in the other. The view keeps the source's pixels
// alive until it is deleted. NULL with ERROR_INVALID_PARAMETER when the area
// is empty or leaves the source, or when the source's rows are bottom-up or
// its pixels smaller than a byte (window bitmaps are top-down, 32 bits).
WINGDIAPI HBITMAP CreateBitmapView(HBITMAP source, const RECT* area);

// Places the context's (0, 0) at `origin` of the bitmap selected into it;
// every coordinate the context is given is moved so. A window's context thus
// draws through a view of just the part of its window that can be shown,
// wherever in the window that part begins. FALSE with ERROR_INVALID_HANDLE
// for a handle that is no context.
WINGDIAPI BOOL SetContextOrigin(HDC dc, POINT origin);

}  // namespace platform
