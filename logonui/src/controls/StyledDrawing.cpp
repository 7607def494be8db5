/*
 * Wraps GDI image and text calls so that callers get their context's selected objects and text
 * colour back. The shadowed text is two passes of the plain one.
 */
#include "controls/StyledDrawing.h"

#include "platform/GdiDrawing.h"
#include "platform/WinUser.h"

namespace zandrel {

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // A null handle and a failed query both give 0 x 0, which DrawKeyedImage treats as nothing to
  // draw.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) == 0) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

void DrawKeyedImage(HDC dc, HBITMAP bitmap, int x, int y, int width, int height,
                    COLORREF transparent) {
  const SIZE size = BitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0 || width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  TransparentBlt(dc, x, y, width, height, memory, 0, 0, size.cx, size.cy, transparent);
  // The bitmap belongs to the caller and must leave the temporary context before that is deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void DrawStyledText(HDC dc, std::wstring_view text, RECT rect, UINT format, HFONT font,
                    COLORREF color) {
  const HGDIOBJ previousFont = SelectObject(dc, font);
  const COLORREF previousColor = SetTextColor(dc, color);
  // The background mode is not restored: the context stays TRANSPARENT after the call.
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
  SetTextColor(dc, previousColor);
  SelectObject(dc, previousFont);
}

void DrawShadowedText(HDC dc, std::wstring_view text, RECT rect, UINT format, HFONT font,
                      COLORREF color, TextShadow shadow) {
  if (shadow.offset != 0) {
    RECT moved = rect;
    OffsetRect(&moved, shadow.offset, shadow.offset);
    DrawStyledText(dc, text, moved, format, font, shadow.color);
  }
  // Drawn last so that the text covers its shadow where they overlap.
  DrawStyledText(dc, text, rect, format, font, color);
}

}  // namespace zandrel
