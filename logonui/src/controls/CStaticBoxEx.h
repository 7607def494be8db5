// Static text over its dialog's skin, with an optional shadow copy.
#pragma once

#include "controls/CTransparentHelper.h"
#include "platform/mfc/Button.h"
#include "style/StyleProvider.h"

namespace zandrel {

class CStaticBoxEx : public CStatic {
 public:
  void SetStyle(StaticBoxStyle style) { style_ = std::move(style); }

 protected:
  void PreSubclassWindow() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);

 private:
  void DrawStaticText();

  StaticBoxStyle style_;
  CTransparentHelper transparency_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
