// The drawing steps the owner-drawn controls share: images drawn with a
// transparent colour and captions in a style's font and colour.
#pragma once

#include <string_view>

#include "platform/GdiText.h"
#include "platform/WinGdi.h"

namespace zandrel {

// The bitmap's size; 0 x 0 for none.
SIZE BitmapSize(HBITMAP bitmap);

// Draws `bitmap` into (x, y, width, height) of `dc`, stretched from its full
// size, leaving pixels of `transparent` untouched.
void DrawKeyedImage(HDC dc, HBITMAP bitmap, int x, int y, int width, int height,
                    COLORREF transparent);

// DrawText on a transparent background, with the context's font and colour
// restored afterwards.
void DrawStyledText(HDC dc, std::wstring_view text, RECT rect, UINT format, HFONT font,
                    COLORREF color);

// A copy of a text drawn under it, moved right and down by `offset`; none
// for an offset of 0.
struct TextShadow {
  int offset = 0;
  COLORREF color = 0;
};
// DrawStyledText over the text's shadow copy, which is drawn first.
void DrawShadowedText(HDC dc, std::wstring_view text, RECT rect, UINT format, HFONT font,
                      COLORREF color, TextShadow shadow);

}  // namespace zandrel
