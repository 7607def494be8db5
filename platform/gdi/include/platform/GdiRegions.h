// GDI regions and the clip of a device context.
//
// A region is a set of pixels in device coordinates, named by a handle of the
// GDI object table. The clip of a context is a copy of a region: changing
// the region afterwards does not change the clip. Every drawing call of the
// layer (fills, lines, blits, text) touches only pixels inside the clip.
//
// The functions that answer with a region's shape return NULLREGION,
// SIMPLEREGION (one rectangle) or COMPLEXREGION, and ERROR (0) with the last
// error set: ERROR_INVALID_HANDLE for a handle that is no region or context,
// ERROR_INVALID_PARAMETER for an unknown mode or a region that would leave
// the coordinate range of +-2^27.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinDef.h"

struct HRGN__;
using HRGN = HRGN__*;

inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// The rectangle from (left, top) to (right, bottom), right and bottom
// excluded; corners given the other way round are swapped.
WINGDIAPI HRGN CreateRectRgn(int left, int top, int right, int bottom);
WINGDIAPI HRGN CreateRectRgnIndirect(const RECT* rect);
// dest := a op b (RGN_COPY: a, b unused). dest may be a or b.
WINGDIAPI int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
WINGDIAPI BOOL PtInRegion(HRGN region, int x, int y);
// The bounds; all zero for an empty region.
WINGDIAPI int GetRgnBox(HRGN region, RECT* rect);
WINGDIAPI int OffsetRgn(HRGN region, int dx, int dy);

// The clip becomes a copy of the region; NULL removes it, so that the whole
// bitmap can be drawn on. Selecting a region with SelectObject does the same
// and returns the shape instead of an object.
WINGDIAPI int SelectClipRgn(HDC dc, HRGN region);
// The clip (or the whole bitmap) cut down to the rectangle.
WINGDIAPI int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounds of what can be drawn on: the clip within the bitmap.
WINGDIAPI int GetClipBox(HDC dc, RECT* rect);
