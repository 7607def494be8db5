// A push button drawn from four images over its dialog's skin, hot while
// the mouse is over it.
#pragma once

#include "controls/CTransparentHelper.h"
#include "platform/mfc/Button.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CCmdButtonEx : public CButton {
 public:
  void SetStyle(CmdButtonStyle style) { style_ = std::move(style); }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

 private:
  CmdButtonStyle style_;
  CTransparentHelper transparency_;
  int hot_ = 0;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
