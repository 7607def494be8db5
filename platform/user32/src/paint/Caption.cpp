/*
 * Draws a window's title strip through a temporary memory context into which the window's own
 * bitmap is selected. BeginPaint calls it for a window without a parent, before it opens the
 * client context.
 */
#include "paint/Caption.h"

#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"

namespace platform::user32 {

void PaintCaption(const Window& window) {
  // WS_CAPTION is made of two bits, one of which is WS_BORDER, so both must be set.
  if ((window.style & WS_CAPTION) != WS_CAPTION || window.bitmap == nullptr) return;
  const bool active = window.queue != nullptr && window.queue->active == window.handle;
  // In the bitmap, which holds the window from its bitmap origin.
  RECT strip{0, 0, window.rect.right - window.rect.left, kCaptionHeight};
  // With a bitmap origin of (0, 10) the strip starts at -10 and its top ten rows fall outside the
  // bitmap.
  OffsetRect(&strip, -window.bitmapOrigin.x, -window.bitmapOrigin.y);
  const HDC context = CreateCompatibleDC(nullptr);
  if (context == nullptr) return;
  const HGDIOBJ previousBitmap = SelectObject(context, window.bitmap);
  const HBRUSH face =
      CreateSolidBrush(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  FillRect(context, &strip, face);
  DeleteObject(face);
  const HGDIOBJ previousFont = SelectObject(context, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  strip.left += 4;
  DrawTextW(context, window.text.c_str(), static_cast<int>(window.text.size()), &strip,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(context, previousFont);
  // The bitmap outlives this context and must be free to be selected into another one.
  SelectObject(context, previousBitmap);
  DeleteDC(context);
}

}  // namespace platform::user32
