// GDI drawing: pens and lines, filled and framed rectangles, pattern fills,
// stretched and colour-keyed copies, the context's colours and modes, and
// saving and restoring what a context holds.
//
// Every call draws into the bitmap selected into a memory context, inside
// the context's clip (GdiRegions.h). Failures return 0 or FALSE and set the
// last error: ERROR_INVALID_HANDLE for a handle of the wrong kind,
// ERROR_INVALID_PARAMETER for values no call can take.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinDef.h"

struct HPEN__;
using HPEN = HPEN__*;

// Pens: a solid line of the width in pixels, or no line at all.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
// A width below 1 draws 1 pixel wide.
WINGDIAPI HPEN CreatePen(int style, int width, COLORREF color);
// Stock pens.
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;

// Sets the current position; the previous one goes to *previous when given.
WINGDIAPI BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// A line in the selected pen from the current position to (x, y), the end
// point not drawn; (x, y) becomes the current position.
WINGDIAPI BOOL LineTo(HDC dc, int x, int y);

// Fills the rectangle (right and bottom excluded) with the brush; a brush
// handle of 1 to 31 is a system colour plus one (COLOR_WINDOW + 1).
WINGDIAPI int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A frame one pixel wide just inside the rectangle.
WINGDIAPI int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// The selected brush through a raster operation that reads no source.
WINGDIAPI BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Colours of text and of the cells behind it and of the 0 and 1 bits of
// monochrome copies; each returns the previous colour, CLR_INVALID on failure.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
WINGDIAPI COLORREF SetTextColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF GetTextColor(HDC dc);
WINGDIAPI COLORREF SetBkColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF GetBkColor(HDC dc);

// Whether text cells are filled with the background colour first.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
WINGDIAPI int SetBkMode(HDC dc, int mode);
WINGDIAPI int GetBkMode(HDC dc);

// Saves the colours, modes, position, clip and selected pen, brush and font;
// returns the save's level (from 1), 0 on failure. RestoreDC goes back to a
// level (negative: that many levels back) and drops the later saves.
WINGDIAPI int SaveDC(HDC dc);
WINGDIAPI BOOL RestoreDC(HDC dc, int savedLevel);

// The colours of the system's colour scheme; 0 for an unknown index.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
WINGDIAPI DWORD GetSysColor(int index);

// How StretchBlt picks source pixels. Every mode copies the nearest pixel:
// destination pixel d takes source pixel floor(d * sourceSize / destSize) on
// each axis. The mode is kept for callers that restore it.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
WINGDIAPI int SetStretchBltMode(HDC dc, int mode);
WINGDIAPI int GetStretchBltMode(HDC dc);

// Copies the source rectangle onto the destination rectangle, scaled, through
// the raster operation (as BitBlt). Sizes must be positive (FALSE with
// ERROR_INVALID_PARAMETER otherwise, nothing drawn); source pixels outside
// the source bitmap leave their destination pixels as they are.
WINGDIAPI BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                          int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
// As StretchBlt with SRCCOPY, except that source pixels of the colour
// `transparent` are not copied.
WINGDIAPI BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source,
                              int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                              UINT transparent);
