/*
 * Draws a static's text, with its shadow if the style has one, over background the parent paints
 * into the same context. Without a style, painting and erasing are left to the default handling.
 */
#include "controls/CStaticBoxEx.h"

#include "controls/StyledDrawing.h"
#include "controls/TransparencyMessages.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CStaticBoxEx, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CStaticBoxEx::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  transparency_.Attach(m_hWnd);
}

void CStaticBoxEx::OnPaint() {
  if (style_) {
    DrawStaticText();
  } else {
    Default();
  }
}

BOOL CStaticBoxEx::OnEraseBkgnd(CDC*) { return style_ ? TRUE : static_cast<BOOL>(Default()); }

void CStaticBoxEx::DrawStaticText() {
  CPaintDC dc(this);
  ::SendMessageW(::GetParent(m_hWnd), kPaintBackgroundMessage, reinterpret_cast<WPARAM>(dc.m_hDC),
                 reinterpret_cast<LPARAM>(m_hWnd));
  const StaticBoxStyleStruct& style = *style_;
  RECT area{};
  GetClientRect(&area);
  const std::wstring text = GetWindowText();
  const UINT format = static_cast<UINT>(style.textFormat);
  // DT_CALCRECT measures with the context's current font, so the style's font has to be selected
  // first.
  const HGDIOBJ previousFont = dc.SelectObject(style.font.Get());
  // DrawText centres only single lines; several lines are centred by
  // shrinking the rectangle to the text's height.
  if ((format & DT_VCENTER) && !(format & DT_SINGLELINE)) {
    RECT measured = area;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    // An area 60 high with text 30 high gives (60 - 30 - 2) / 2 = 14 off each end, leaving 32
    // rows, two to spare. Text taller than the area makes this negative and the rectangle grows.
    const int shrink = ((area.bottom - area.top) - (measured.bottom - measured.top) - 2) / 2;
    area.top += shrink;
    area.bottom -= shrink;
  }
  dc.SelectObject(previousFont);
  DrawShadowedText(dc, text, area, format, style.font.Get(), style.textColor,
                   {style.shadowOffset, style.shadowColor});
}

}  // namespace zandrel
