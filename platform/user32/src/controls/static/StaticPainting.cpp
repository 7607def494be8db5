/*
 * Paints a static according to the type in its style. Filled rectangles and etched frames are
 * drawn first and return at once; the other types get a background from the brush QueryColours
 * gives, then either the bitmap or the window's text. The style is read anew at each painting, so
 * nothing is remembered between calls.
 */
#include "controls/static/StaticPainting.h"

#include "controls/common/ControlFont.h"
#include "controls/common/ControlText.h"
#include "controls/common/Edges.h"
#include "controls/common/PaintScope.h"
#include "controls/common/ParentMessages.h"
#include "controls/common/SystemBrush.h"
#include "platform/GdiDrawing.h"

namespace platform::user32::controls {

namespace {

UINT TextFormat(DWORD style) {
  const UINT prefix = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      return DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | prefix;
    case SS_RIGHT:
      return DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS | prefix;
    case SS_SIMPLE:
    // Without DT_WORDBREAK a long line is not wrapped at the control's edge but runs on and is
    // clipped.
    case SS_LEFTNOWORDWRAP:
      return DT_LEFT | DT_EXPANDTABS | prefix;
    default:
      return DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | prefix;
  }
}

void DrawBitmap(HDC context, HBITMAP bitmap) {
  BITMAP header{};
  // A bitmap static with no image, or a handle GDI cannot describe, shows just its background.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(header), &header) == 0) return;
  const HDC source = CreateCompatibleDC(context);
  const HGDIOBJ previous = SelectObject(source, bitmap);
  BitBlt(context, 0, 0, header.bmWidth, header.bmHeight, source, 0, 0, SRCCOPY);
  // The bitmap is selected out again before the DC goes, since a bitmap can be selected into only
  // one DC at a time and cannot be deleted while selected.
  SelectObject(source, previous);
  DeleteDC(source);
}

}  // namespace

void PaintStatic(HWND control, HFONT font, HBITMAP bitmap) {
  const PaintScope paint(control);
  const HDC context = paint.Context();
  if (context == nullptr) return;
  const RECT& client = paint.Client();
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
      FillRect(context, &client, SystemBrush(COLOR_WINDOWFRAME));
      return;
    case SS_ETCHEDFRAME:
      // A groove: sunken outside, raised inside; the inside stays as it is.
      DrawEdges(context, client, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
      // One pixel further in with the two colours swapped, which makes the groove.
      DrawEdges(context, Inset(client, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
      return;
    default:
      break;
  }
  // Comes after the frame case, whose inside this would paint over.
  FillRect(context, &client, QueryColours(control, context, WM_CTLCOLORSTATIC));
  if ((style & SS_TYPEMASK) == SS_BITMAP) {
    DrawBitmap(context, bitmap);
    return;
  }
  const SelectedFont selected(context, font);
  DrawWindowText(context, control, client, TextFormat(style));
}

}  // namespace platform::user32::controls
