#include "dialogs/DialogTitle.h"

#include "controls/StyledDrawing.h"
#include "platform/WinUser.h"

namespace zandrel {

void DrawDialogTitle(HDC dc, const DialogStyleStruct& style, std::wstring_view title) {
  const RECT& band = style.titleRect;
  if (band.top >= band.bottom || band.left >= band.right) return;
  const UINT format = static_cast<UINT>(style.titleFormat);
  if (style.titleShadowOffset != 0) {
    RECT shadow = band;
    OffsetRect(&shadow, style.titleShadowOffset, style.titleShadowOffset);
    DrawStyledText(dc, title, shadow, format, style.titleFont.Get(), style.titleShadowColor);
  }
  DrawStyledText(dc, title, band, format, style.titleFont.Get(), style.titleColor);
}

}  // namespace zandrel
