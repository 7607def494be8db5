#include "controls/input/CEditBoxEx.h"

#include "controls/input/Frames.h"
#include "controls/input/MouseTracking.h"
#include "controls/input/StateColour.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CEditBoxEx, CEdit)
ON_CONTROL_REFLECT(EN_SETFOCUS, OnSetFocusReflect)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHoverOrLeave)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseHoverOrLeave)
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CEditBoxEx::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  background_.CreateSolidBrush(style_->backColor);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(style_->font.Get()), TRUE);
}

void CEditBoxEx::OnSetFocusReflect() {
  focused_ = 1;
  DrawFrame();
}

void CEditBoxEx::OnKillFocusReflect() {
  focused_ = 0;
  DrawFrame();
}

void CEditBoxEx::OnMouseMove(UINT, CPoint) {
  TrackHoverAndLeave(m_hWnd);
  Default();
}

LRESULT CEditBoxEx::OnMouseHoverOrLeave(WPARAM, LPARAM) {
  DrawFrame();
  return 0;
}

void CEditBoxEx::OnShowWindow(BOOL show, UINT) {
  shown_ = show;
  Default();
  DrawFrame();
}

HBRUSH CEditBoxEx::CtlColor(CDC* dc, UINT) {
  DrawFrame();
  dc->SetTextColor(focused_ ? style_->highlightTextColor : style_->textColor);
  dc->SetBkColor(style_->backColor);
  dc->SetBkMode(TRANSPARENT);
  return background_;
}

// A window's paint context is copied back whole when painting ends, over a
// frame drawn through another context meanwhile (as CtlColor does during
// the edit's painting); drawing it once more afterwards keeps it.
void CEditBoxEx::OnPaint() {
  Default();
  DrawFrame();
}

void CEditBoxEx::DrawFrame() {
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawEditFrame(dc, client, StateColour(*style_, m_hWnd, shown_ != 0, focused_ != 0));
}

}  // namespace zandrel
