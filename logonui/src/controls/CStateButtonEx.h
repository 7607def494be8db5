// A radio button or check box drawn from four images over its dialog's skin,
// its caption placed beside, above or below the image by the style.
#pragma once

#include "controls/CTransparentHelper.h"
#include "platform/mfc/Button.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CStateButtonEx : public CButton {
 public:
  // Takes effect at the next paint; without a style the button paints as an
  // ordinary one.
  void SetStyle(StateButtonStyle style) { style_ = std::move(style); }

  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnEnable(WPARAM wParam, LPARAM lParam);

 private:
  void DrawStateButton(HDC dc);

  StateButtonStyle style_;
  CTransparentHelper transparency_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
