// The account list of the XP wrap window: a list box that tells its wrap
// window when the mouse button comes up in it, so that a click on an entry
// closes the list at once (the keyboard closes it only after a pause).
#pragma once

#include "platform/mfc/ListBox.h"

namespace zandrel {

class CLogonUIMFC_XPLogonWrap;

class CListBoxSelectUsername : public CListBox {
 public:
  // The wrap window is not owned; until it is set, clicks go nowhere.
  void SetWrapWindow(CLogonUIMFC_XPLogonWrap* wrap) { wrap_ = wrap; }

 protected:
  void OnLButtonUp(UINT flags, CPoint point);

 private:
  CLogonUIMFC_XPLogonWrap* wrap_ = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
