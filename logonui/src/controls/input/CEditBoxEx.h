// An edit box in the style's font and colours with a frame that shows its
// state: hidden, disabled, focused or plain.
#pragma once

#include "platform/mfc/Edit.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CEditBoxEx : public CEdit {
 public:
  // Before the control is subclassed: subclassing reads the style.
  void SetStyle(EditBoxStyle style) { style_ = std::move(style); }

 protected:
  void PreSubclassWindow() override;
  void OnSetFocusReflect();
  void OnKillFocusReflect();
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseHoverOrLeave(WPARAM wParam, LPARAM lParam);
  void OnShowWindow(BOOL show, UINT status);
  HBRUSH CtlColor(CDC* dc, UINT kind);
  void OnPaint();
  void DrawFrame();

 private:
  EditBoxStyle style_;
  CBrush background_;
  int focused_ = 0;
  int shown_ = 1;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
