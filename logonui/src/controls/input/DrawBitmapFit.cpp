/*
 * Scales a bitmap by the smaller of the two side ratios and stretches it from a temporary memory
 * context onto the target.
 */
#include "controls/input/DrawBitmapFit.h"

#include <algorithm>

#include "platform/GdiDrawing.h"

namespace zandrel {

void DrawBitmapFit(HBITMAP bitmap, HDC dc, int left, int top, int right, int bottom) {
  BITMAP header{};
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(header), &header) != sizeof(header) ||
      header.bmWidth <= 0 || header.bmHeight <= 0) {
    return;
  }
  const HDC source = ::CreateCompatibleDC(dc);
  const HGDIOBJ previousBitmap = ::SelectObject(source, bitmap);
  // Single precision, as the scale has always been computed.
  const float scale = std::min(static_cast<float>(right - left) / static_cast<float>(header.bmWidth),
                               static_cast<float>(bottom - top) / static_cast<float>(header.bmHeight));
  // A 200 x 100 bitmap in a 100 x 100 area has ratios 0.5 and 1.0, so it is drawn 100 x 50.
  // COLORONCOLOR drops surplus rows and columns instead of combining them, which would distort
  // colours.
  const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
  ::StretchBlt(dc, left, top, static_cast<int>(static_cast<float>(header.bmWidth) * scale),
               static_cast<int>(static_cast<float>(header.bmHeight) * scale), source, 0, 0,
               header.bmWidth, header.bmHeight, SRCCOPY);
  ::SetStretchBltMode(dc, previousMode);
  ::SelectObject(source, previousBitmap);
  ::DeleteDC(source);
}

}  // namespace zandrel
