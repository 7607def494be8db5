#include "controls/input/CPasswordEdit.h"

#include "controls/input/PasswordMasking.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CPasswordEdit, CEditBoxEx)
ON_CONTROL_REFLECT(EN_UPDATE, OnUpdateReflect)
END_MESSAGE_MAP()

void CPasswordEdit::OnUpdateReflect() {
  // The window text may hold typed characters: read it into a wiping string.
  StringSecured shown;
  shown.text.resize(static_cast<std::size_t>(GetWindowTextLength()) + 1);
  shown.text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(m_hWnd, shown.text.data(), static_cast<int>(shown.text.size()))));
  int start = 0;
  int end = 0;
  GetSel(start, end);
  StringSecured real(secured_);
  const bool rewrite = FoldWindowText(real, shown.text, static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(displayedLength_));
  // Assigning wipes the old password before the new one is copied in. It
  // comes before the window is rewritten, so that the EN_UPDATE the rewrite
  // causes finds the window and the secured text in step and changes
  // nothing.
  secured_ = real;
  if (rewrite) {
    const std::wstring placeholders(real.text.size(), kPasswordPlaceholder);
    displayedLength_ = static_cast<int>(placeholders.size());
    SetWindowText(placeholders.c_str());
    SetSel(start, start);
  }
}

}  // namespace zandrel
