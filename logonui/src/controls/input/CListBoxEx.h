// An owner-drawn list box in the style's colours with a frame that shows its
// state. It keeps no strings: each item's data is the address of a text its
// page keeps alive for as long as the item exists.
#pragma once

#include "platform/mfc/ListBox.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CListBoxEx : public CListBox {
 public:
  // Before the control is subclassed: subclassing reads the style.
  void SetStyle(ListBoxStyle style) { style_ = std::move(style); }

  void MeasureItem(LPMEASUREITEMSTRUCT item) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  void OnSetFocus(CWnd* previous);
  void OnKillFocus(CWnd* next);
  void OnShowWindow(BOOL show, UINT status);
  void OnPaint();

 private:
  CBrush& FrameBrush();
  void DrawFrame();

  ListBoxStyle style_;
  CBrush backBrush_;
  CBrush highlightBrush_;
  CBrush textBrush_;
  CBrush disabledBrush_;
  int focused_ = 0;
  int shown_ = 1;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
