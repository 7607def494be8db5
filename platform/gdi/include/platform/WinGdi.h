// GDI: bitmaps, memory device contexts and solid brushes, rendered off-screen.
//
// Bitmaps, device contexts and brushes are named by handles of one
// process-wide table of their own, apart from the kernel objects: CloseHandle closes no bitmap and
// DeleteObject no file. A bitmap is either device-dependent (rows top-down, each padded to 2 bytes,
// in the format of the device it was made for: 32 bits for the screen, 1 for
// monochrome) or a DIB section (rows as its BITMAPINFO describes them, each
// padded to 4 bytes, in memory the caller reads and writes directly). Pixels
// move between formats through their colours; an indexed target takes the
// nearest colour of its table.
//
// Failures return 0 or NULL and set the thread's last error:
// ERROR_INVALID_HANDLE for a handle that names no object of the kind asked,
// ERROR_INVALID_PARAMETER for arguments no bitmap can have, and
// ERROR_NOT_ENOUGH_MEMORY when the pixels cannot be had. Success leaves the
// last error as it was.
#pragma once

#include <cstdint>

#include "platform/GdiApi.h"
#include "platform/WinTypes.h"

using HGDIOBJ = void*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HDC__;
using HDC = HDC__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;

// A colour as 0x00BBGGRR.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 |
         static_cast<COLORREF>(blue) << 16;
}

// The description of a bitmap; bmBits is the pixels of a DIB section and
// NULL for a device-dependent bitmap.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive for rows stored bottom-up, negative for top-down.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// A header and what follows it: for BI_BITFIELDS the red, green and blue
// masks (inside headers longer than 40 bytes, after a 40-byte one), then the
// colour table.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct DIBSECTION {
  BITMAP dsBm;
  // biSize is 40, biSizeImage the size of the rows; the other fields are
  // those the section was created with.
  BITMAPINFOHEADER dsBmih;
  // The red, green and blue masks of 16- and 32-bit sections.
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

using PBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

// The sizes GetObjectW returns, which callers tell the two kinds of bitmap
// apart by.
static_assert(sizeof(BITMAP) == 32 && sizeof(DIBSECTION) == 104);
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(LOGBRUSH) == 16);

// What SelectObject returns when it cannot select a region (regions come
// with the renderer).
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1)))

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

inline constexpr DWORD CBM_INIT = 0x04;

inline constexpr UINT BS_SOLID = 0;

// Stock objects. Deleting one does nothing and succeeds.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;

// Raster operations: bits 16 to 23 say, for each combination of pattern
// (brush), source and destination bit, what the result bit is.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Bitmaps.

// A device-dependent bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel (other
// depths up to 32 round up to the next of these; planes must be 1), from
// rows top-down, each padded to 2 bytes, or zero when bits is NULL. A width
// or height of 0 gives the stock 1 x 1 monochrome bitmap. Pixels of 16 bits
// hold 5 bits per colour, of 32 bits blue, green, red and a byte left over;
// 4- and 8-bit pixels index a fixed palette.
WINGDIAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                               const void* bits);
// A device-dependent bitmap in the format of the context's device: 32 bits
// for the screen, for a memory context the format of its selected bitmap
// (monochrome for a new memory context).
WINGDIAPI HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A DIB section of 1, 4, 8, 16, 24 or 32 bits, BI_RGB or (16 and 32 bits)
// BI_BITFIELDS, header of 40, 52, 56, 108 or 124 bytes, DIB_RGB_COLORS; its
// zeroed pixels come back in *bits. The context is not used. Sections over
// file mappings are not offered: a section handle gives ERROR_NOT_SUPPORTED.
WINGDIAPI HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                   HANDLE section, DWORD offset);
// A bitmap compatible with the context (as CreateCompatibleBitmap) of the
// header's size; with CBM_INIT its pixels are set from bits as info
// describes them (SetDIBits).
WINGDIAPI HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init,
                                 const void* bits, const BITMAPINFO* info, UINT usage);
// Copies up to size bytes of the rows, top-down, bmWidthBytes each; returns
// the bytes copied, or with bits NULL the bytes of all rows.
WINGDIAPI LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);

// Rows in DIB form. The DIB and the bitmap share their top-left corner; the
// lines of the DIB are counted from its first stored row (the bottom one of a
// bottom-up DIB), and bits holds lines start to start + lines - 1. Both
// return the number of lines that met a row of the bitmap. The context may
// be NULL. Compressed DIBs are not read or written.
//
// GetDIBits with bits NULL fills in biSizeImage and the colour table, or,
// when biBitCount is 0, the header from the bitmap. A colour table written is
// as long as the header says (biClrUsed, else 2^bits entries): the bitmap's
// own when its depth is the one asked for, else a fixed palette.
WINGDIAPI int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                        LPBITMAPINFO info, UINT usage);
WINGDIAPI int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                        const BITMAPINFO* info, UINT usage);
// The colour table of the DIB section selected into the context: entries
// start to start + count - 1, as far as the table reaches. 0 for any other
// bitmap.
WINGDIAPI UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
WINGDIAPI UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);

// Device contexts.

// A memory context (for dc NULL or any context) holding the stock 1 x 1
// monochrome bitmap and the white brush.
WINGDIAPI HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context; what was selected into it is free again.
WINGDIAPI BOOL DeleteDC(HDC dc);
// Selects a bitmap (memory contexts only; a bitmap lives in one context at a
// time) or a brush; returns the object it replaces.
WINGDIAPI HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Drawing is done when a call returns, so there is nothing to flush.
WINGDIAPI BOOL GdiFlush();

// Copies the source rectangle onto the destination through the raster
// operation, with the brush of the destination context as the pattern; the
// source context may be NULL when the operation does not read it. Both
// rectangles are clipped to their bitmaps; an empty one copies nothing.
// Between a monochrome bitmap and a colour one, a monochrome source draws its
// 0 bits in the destination's text colour and its 1 bits in its background
// colour, and a colour source gives 1 bits where it has the source context's
// background colour. The screen's context is not drawn on yet.
WINGDIAPI BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                      int sourceY, DWORD rop);

// Objects.

// Fills in the BITMAP, DIBSECTION (when size allows and the bitmap is a DIB
// section) or LOGBRUSH of the object and returns its size; with out NULL
// returns the size it would write. 0 for a context or a buffer too small for
// a bitmap.
WINGDIAPI int GetObjectW(HANDLE object, int size, LPVOID out);
// Deletes a bitmap or brush that is not selected into a context.
WINGDIAPI BOOL DeleteObject(HGDIOBJ object);
WINGDIAPI HGDIOBJ GetStockObject(int object);
WINGDIAPI HBRUSH CreateSolidBrush(COLORREF color);
