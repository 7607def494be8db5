/*
 * Draws a combo box's field, list items and frame in a style's colours. Message handlers record
 * focus, hover, visibility and the last item's selection, then redraw the frame; FrameColour turns
 * those flags into one colour, which the field's text shares. Many paths end in DrawFrame, so the
 * frame is renewed after other drawing.
 */
#include "controls/input/CDropDownListBox.h"

#include "controls/input/Frames.h"
#include "controls/input/MouseTracking.h"
#include "controls/input/StateColour.h"

namespace zandrel {

namespace {

// The field's text keeps clear of the frame and of the arrow.
constexpr int kFieldTextInset = 3;
constexpr int kArrowWidth = 16;

}  // namespace

BEGIN_MESSAGE_MAP(CDropDownListBox, CComboBox)
ON_CONTROL_REFLECT(CBN_SETFOCUS, OnSetFocusReflect)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CDropDownListBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  // style_ is dereferenced without a check from here on, so a style must be set before the control
  // is subclassed.
  background_.CreateSolidBrush(style_->backColor);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(style_->font.Get()), TRUE);
}

void CDropDownListBox::DrawItem(LPDRAWITEMSTRUCT item) {
  // Kept beyond this call because FrameColour counts a selected item as a highlighted state.
  lastItemSelected_ = (item->itemState & ODS_SELECTED) != 0;
  CDCHandle dc(item->hDC);
  dc.FillSolidRect(&item->rcItem, style_->backColor);
  // An empty combo box sends an itemID of -1, which the signed cast exposes; such an item gets
  // only its background.
  if (static_cast<int>(item->itemID) >= 0 && static_cast<int>(item->itemID) < GetCount()) {
    const HGDIOBJ previousFont = dc.SelectObject(style_->font.Get());
    const COLORREF previousColour =
        dc.SetTextColor(lastItemSelected_ ? style_->highlightTextColor : style_->textColor);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    RECT area = item->rcItem;
    dc.DrawText(GetLBText(static_cast<int>(item->itemID)), &area, DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousColour);
    dc.SelectObject(previousFont);
  }
  DrawFrame();
}

void CDropDownListBox::OnSetFocusReflect() {
  focused_ = 1;
  DrawFrame();
}

void CDropDownListBox::OnKillFocusReflect() {
  focused_ = 0;
  DrawFrame();
}

void CDropDownListBox::OnMouseMove(UINT, CPoint) {
  // Windows drops a hover or leave request once it has been delivered, so tracking is asked for
  // again on each move.
  TrackHoverAndLeave(m_hWnd);
  Default();
}

LRESULT CDropDownListBox::OnMouseHover(WPARAM, LPARAM) {
  hot_ = 1;
  DrawFrame();
  return 0;
}

LRESULT CDropDownListBox::OnMouseLeave(WPARAM, LPARAM) {
  hot_ = 0;
  DrawFrame();
  return 0;
}

void CDropDownListBox::OnShowWindow(BOOL show, UINT) {
  // Stored before the frame is drawn, because FrameColour reads it.
  shown_ = show;
  Default();
  DrawFrame();
}

HBRUSH CDropDownListBox::CtlColor(CDC* dc, UINT) {
  DrawFrame();
  dc->SetTextColor(FrameColour());
  dc->SetBkColor(style_->backColor);
  dc->SetBkMode(OPAQUE);
  // The brush stays owned by background_, as Windows does not free what this message returns.
  return background_;
}

void CDropDownListBox::OnPaint() {
  {
    CPaintDC dc(this);
    RECT area{};
    GetClientRect(&area);
    dc.FillSolidRect(&area, style_->backColor);
    area.left += kFieldTextInset;
    area.top += kFieldTextInset;
    // A field 120 wide leaves its text the columns from 3 to 120 - 19 = 101.
    area.right -= kFieldTextInset + kArrowWidth;
    area.bottom -= kFieldTextInset;
    const HGDIOBJ previousFont = dc.SelectObject(style_->font.Get());
    dc.SetTextColor(FrameColour());
    dc.SetBkColor(style_->backColor);
    dc.SetBkMode(OPAQUE);
    dc.DrawText(GetWindowText(), &area, DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(previousFont);
  }
  // After the paint context is given back, which would cover a frame drawn
  // through another context while it was open.
  DrawFrame();
}

COLORREF CDropDownListBox::FrameColour() const {
  // Focus, hover and a selected last item count alike: one of them is enough for the highlighted
  // state.
  return StateColour(*style_, m_hWnd, shown_ != 0,
                     focused_ != 0 || hot_ != 0 || lastItemSelected_ != 0);
}

void CDropDownListBox::DrawFrame() {
  // A client context is not limited to the update region, so the whole frame can be redrawn
  // outside WM_PAINT.
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawDropDownFrame(dc, client, FrameColour());
}

}  // namespace zandrel
