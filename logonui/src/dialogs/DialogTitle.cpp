/*
 * Passes a style's title fields to the shadowed text drawing, skipping a band without width or
 * height, such as top 30 and bottom 30.
 */
#include "dialogs/DialogTitle.h"

#include "controls/StyledDrawing.h"

namespace zandrel {

void DrawDialogTitle(HDC dc, const DialogStyleStruct& style, std::wstring_view title) {
  const RECT& band = style.titleRect;
  if (band.top >= band.bottom || band.left >= band.right) return;
  DrawShadowedText(dc, title, band, static_cast<UINT>(style.titleFormat), style.titleFont.Get(),
                   style.titleColor, {style.titleShadowOffset, style.titleShadowColor});
}

}  // namespace zandrel
