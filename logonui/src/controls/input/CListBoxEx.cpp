/*
 * Paints a list whose items are texts reached through their item data, and rings the control with
 * a colour that follows its state. Subclassing turns four of the style's colours into brushes,
 * which item painting and the frame then share. The focus and show handlers store a flag and
 * redraw the frame, while painting lets the standard list draw first and puts the frame on
 * afterwards. The flags pick a colour, and the colour picks one of the brushes.
 */
#include "controls/input/CListBoxEx.h"

#include "controls/input/Frames.h"
#include "controls/input/StateColour.h"

namespace zandrel {

namespace {

// The space between an item's edge and its text.
constexpr int kItemTextInset = 2;

const wchar_t* ItemText(ULONG_PTR data) { return reinterpret_cast<const wchar_t*>(data); }

}  // namespace

BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CListBoxEx::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  backBrush_.CreateSolidBrush(style_->backColor);
  highlightBrush_.CreateSolidBrush(style_->highlightTextColor);
  textBrush_.CreateSolidBrush(style_->textColor);
  disabledBrush_.CreateSolidBrush(style_->disabledTextColor);
  // The list uses the font without copying it, so style_ has to hold it for as long as the control
  // may draw.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(style_->font.Get()), TRUE);
}

// Measured in the control's context as GetDC gives it, whose font is the
// context's own and not the style's.
void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT item) {
  // An item without a text keeps the height already in the structure.
  if (item->CtlType != ODT_LISTBOX || item->itemData == 0) return;
  const std::wstring_view text = ItemText(item->itemData);
  CClientDC dc(this);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  item->itemHeight = static_cast<UINT>(extent.cy + 2);
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT item) {
  CDCHandle dc(item->hDC);
  const ListBoxStyleStruct& style = *style_;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  dc.FillSolidRect(&item->rcItem, style.backColor);
  // Selection shows as a ring, not a filled bar. Disabled outranks focus, and a selected item
  // without focus gets the text colour.
  if (selected) {
    CBrush& ring = disabled ? disabledBrush_
                   : (item->itemState & ODS_FOCUS) ? highlightBrush_
                                                   : textBrush_;
    dc.FrameRect(&item->rcItem, &ring);
  }
  if (item->itemData != 0) {
    // The context is lent for this one item, so font, colour and mode are put back afterwards.
    const HGDIOBJ previousFont = dc.SelectObject(style.font.Get());
    const COLORREF previousColour = dc.SetTextColor(disabled   ? style.disabledTextColor
                                                    : selected ? style.highlightTextColor
                                                               : style.textColor);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    RECT area = item->rcItem;
    area.left += kItemTextInset;
    area.top += kItemTextInset;
    area.right -= kItemTextInset;
    area.bottom -= kItemTextInset;
    dc.DrawText(ItemText(item->itemData), &area, static_cast<UINT>(style.textFormat));
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousColour);
    dc.SelectObject(previousFont);
  }
  // The list's frame follows in OnPaint, once the items are drawn.
}

void CListBoxEx::OnSetFocus(CWnd*) {
  focused_ = 1;
  DrawFrame();
  Default();
}

void CListBoxEx::OnKillFocus(CWnd*) {
  focused_ = 0;
  DrawFrame();
  Default();
}

void CListBoxEx::OnShowWindow(BOOL show, UINT) {
  // Stored before the frame is drawn: on a hide, show is 0 and the frame is painted over in the
  // back colour.
  shown_ = show;
  Default();
  DrawFrame();
}

void CListBoxEx::OnPaint() {
  Default();
  DrawFrame();
}

CBrush& CListBoxEx::FrameBrush() {
  const COLORREF colour = StateColour(*style_, m_hWnd, shown_ != 0, focused_ != 0);
  // Colours are compared by value; if two style colours are equal, the first match wins and its
  // brush paints the same.
  if (colour == style_->backColor) return backBrush_;
  if (colour == style_->disabledTextColor) return disabledBrush_;
  return colour == style_->highlightTextColor ? highlightBrush_ : textBrush_;
}

void CListBoxEx::DrawFrame() {
  CClientDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawListFrame(dc, client, FrameBrush());
}

}  // namespace zandrel
