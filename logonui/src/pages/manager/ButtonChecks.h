// The check state of the pages' radio buttons and check boxes as a bool.
#pragma once

#include "platform/mfc/Button.h"

namespace zandrel {

inline bool IsChecked(const CButton& button) {
  return button.GetCheck() == static_cast<int>(BST_CHECKED);
}

inline void SetChecked(CButton& button, bool checked) {
  button.SetCheck(static_cast<int>(checked ? BST_CHECKED : BST_UNCHECKED));
}

}  // namespace zandrel
