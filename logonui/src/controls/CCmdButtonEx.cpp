/*
 * Draws an owner-drawn button whose picture, text colour and text offset follow its state. The
 * mouse handlers only keep hot_ and ask for a repaint; DrawItem then reads hot_ together with the
 * state flags the system passes in.
 */
#include "controls/CCmdButtonEx.h"

#include "controls/StyledDrawing.h"
#include "controls/TransparencyMessages.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CCmdButtonEx, CButton)
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

void CCmdButtonEx::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // Needs the window handle, so it cannot move to a constructor.
  transparency_.Attach(m_hWnd);
}

// The images cover the whole button; erasing would only flicker.
BOOL CCmdButtonEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CCmdButtonEx::OnMouseMove(UINT, CPoint) {
  Default();
  // Already hot: leaving here avoids a repaint on every mouse move.
  if (hot_ != 0) return;
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 1};
  // A leave request is spent once WM_MOUSELEAVE arrives, so each entry makes a new one. If it
  // fails, hot_ stays 0 and the next move tries again.
  hot_ = TrackMouseEvent(&track);
  InvalidateRect(nullptr, FALSE);
}

LRESULT CCmdButtonEx::OnMouseLeave(WPARAM, LPARAM) {
  hot_ = 0;
  InvalidateRect(nullptr, FALSE);
  return 1;
}

void CCmdButtonEx::DrawItem(LPDRAWITEMSTRUCT item) {
  ::SendMessageW(::GetParent(m_hWnd), kPaintBackgroundMessage,
                 reinterpret_cast<WPARAM>(item->hDC), reinterpret_cast<LPARAM>(m_hWnd));
  // Without a style only the parent's background is shown.
  if (!style_) return;
  const CmdButtonStyleStruct& style = *style_;
  const StyleBitmap* image = &style.normalImage;
  COLORREF color = style.textColor;
  int offset = 0;
  // The order ranks the states: a disabled button under the mouse still looks disabled, and a
  // pressed one looks pressed rather than hot.
  if (item->itemState & ODS_DISABLED) {
    image = &style.disabledImage;
    color = style.disabledTextColor;
  } else if (item->itemState & ODS_SELECTED) {
    image = &style.pressedImage;
    color = style.highlightTextColor;
    offset = style.pressedTextOffset;
  } else if (hot_ != 0) {
    image = &style.hotImage;
    color = style.highlightTextColor;
    offset = style.hotTextOffset;
  }
  const RECT& area = item->rcItem;
  DrawKeyedImage(item->hDC, image->Get(), 0, 0, area.right, area.bottom, RGB(0, 0, 0));
  RECT text{};
  GetClientRect(&text);
  // Moves the text rectangle without resizing it: an offset of 1 shifts it one pixel right and one
  // down.
  OffsetRect(&text, offset, offset);
  DrawStyledText(item->hDC, GetWindowText(), text, static_cast<UINT>(style.textFormat),
                 style.font.Get(), color);
}

}  // namespace zandrel
