// A drop-down list drawn in the style's font and colours, with its own
// arrow and a frame that shows its state: hidden, disabled, active (focused,
// hot, or showing a selected item) or plain.
#pragma once

#include "platform/mfc/ListBox.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CDropDownListBox : public CComboBox {
 public:
  // Before the control is subclassed: subclassing reads the style.
  void SetStyle(DropDownListBoxStyle style) { style_ = std::move(style); }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  void OnSetFocusReflect();
  void OnKillFocusReflect();
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  void OnShowWindow(BOOL show, UINT status);
  HBRUSH CtlColor(CDC* dc, UINT kind);
  void OnPaint();

 private:
  COLORREF FrameColour() const;
  void DrawFrame();

  DropDownListBoxStyle style_;
  CBrush background_;
  int focused_ = 0;
  int hot_ = 0;
  int lastItemSelected_ = 0;
  int shown_ = 1;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
