// GDI fonts and text.
//
// A font is looked up by its face name in the face table below and drawn
// with grey anti-aliasing at 96 dots per inch: a positive height is the
// height of the character cell, a negative one the em size, in pixels; 0
// asks for 16; heights are capped at 1024. Escapement and orientation do not
// rotate the text. Contexts start with the built-in font, a bitmap font of
// the ASCII and Latin-1 characters in a 6 x 12 cell that looks the same on
// every machine (SYSTEM_FONT and DEFAULT_GUI_FONT name it too).
//
//   face asked for                     file used
//   "Arial", "MS Shell Dlg", unknown   Liberation Sans
//   "Courier", "Courier New"           Liberation Mono
//   "Calibri"                          Carlito
//   when the file is missing or bad    DejaVu Sans, then the built-in font
//
// The files are found by name under the folder GLIMRA_FONT_DIR names, or
// /usr/share/fonts. A file that is missing or cannot be read is reported once
// (debugger output) and the next face of the table is used.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinGdi.h"
#include "platform/WinDef.h"

struct HFONT__;
using HFONT = HFONT__*;

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr DWORD ANSI_CHARSET = 0;
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
inline constexpr DWORD DEFAULT_QUALITY = 0;
inline constexpr DWORD FF_DONTCARE = 0x00;
inline constexpr DWORD FF_SWISS = 0x20;
inline constexpr DWORD FF_MODERN = 0x30;

// Stock fonts: both are the built-in font.
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// NULL with ERROR_INVALID_PARAMETER for a face name without its terminating
// zero within LF_FACESIZE characters.
WINGDIAPI HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight,
                            DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                            DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                            DWORD pitchAndFamily, LPCWSTR faceName);
WINGDIAPI HFONT CreateFontIndirectW(const LOGFONTW* font);

// The width of the characters and the height of the selected font's cell.
WINGDIAPI BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
WINGDIAPI BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// Draws the characters with the top left of the first cell at (x, y), in the
// text colour, the cells first filled with the background colour in OPAQUE
// mode. Control characters are not drawn.
WINGDIAPI BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);

// DrawTextW's format.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_EDITCONTROL = 0x2000;

// Lays the text out in the rectangle and draws it (count -1: up to the
// terminating zero). Lines end at line feeds (a carriage return before one
// belongs to it) unless DT_SINGLELINE; DT_WORDBREAK also ends them at the
// last space that lets the line fit the width, and with DT_EDITCONTROL a word
// wider than the rectangle is broken between characters and a last line that
// would be cut off at the bottom is left out. DT_CENTER and DT_RIGHT place
// each line; DT_VCENTER and DT_BOTTOM place a DT_SINGLELINE line and are
// ignored otherwise. An ampersand underlines the next character and "&&"
// draws one, unless DT_NOPREFIX. Without DT_NOCLIP nothing is drawn outside
// the rectangle. DT_CALCRECT draws nothing and sets the rectangle's right and
// bottom to the extent of the text (with DT_WORDBREAK, broken at the given
// width).
//
// Returns the height of the text, or for a DT_VCENTER or DT_BOTTOM single
// line the offset from the rectangle's top to the bottom of the text; 0 on
// failure.
WINGDIAPI int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
