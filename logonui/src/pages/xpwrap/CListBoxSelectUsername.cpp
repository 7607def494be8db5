#include "pages/xpwrap/CListBoxSelectUsername.h"

#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CListBoxSelectUsername, CListBox)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// The list selects on the button's way down; by the time it comes up the
// chosen name has gone to the controller.
void CListBoxSelectUsername::OnLButtonUp(UINT, CPoint) {
  Default();
  if (wrap_ != nullptr) wrap_->OnListClicked();
}

}  // namespace zandrel
