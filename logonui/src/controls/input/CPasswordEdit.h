// The edit box a password is typed into. Its window only ever holds
// placeholders; the password itself is kept in a wiping string.
#pragma once

#include "controls/input/CEditBoxEx.h"
#include "unmanaged/text/StringSecured.h"

namespace zandrel {

class CPasswordEdit : public CEditBoxEx {
 public:
  // The typed password (or the one put in with SetWindowText).
  const StringSecured& SecuredText() const { return secured_; }

 protected:
  void OnUpdateReflect();

 private:
  StringSecured secured_;
  int displayedLength_ = 0;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
