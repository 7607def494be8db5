/*
 * Shows one message, with help if it has any, from a MessageBlock that it refers to and does not
 * copy. The block is read in the constructor, when the dialog opens and again after help, so it
 * must stay alive until RunModal has returned.
 */
#include "pages/information/CLogonUIMFC_MessageBox.h"

#include "dialogs/PageMessages.h"
#include "dialogs/PageTrace.h"
#include "pages/information/CommandButtonLooks.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

// The page's end after its help page closed, when the message asks for it.
constexpr int kHelpClosedResult = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_MessageBox, CLogonUIMFC_Wizard)
ON_COMMAND(kHelpCommand, OnHelpCommand)
ON_COMMAND(kHelpButton, OnHelpCommand)
END_MESSAGE_MAP()

CLogonUIMFC_MessageBox::CLogonUIMFC_MessageBox(LogonAppController* controller,
                                               const MessageBlock& block)
    : CLogonUIMFC_Wizard(controller, static_cast<UINT>(block.dialogId)), block_(block) {
  SetHelpKey(block.helpKey);
}

std::int32_t CLogonUIMFC_MessageBox::RunModal() try {
  return CLogonUIMFC_Wizard::RunModal();
} LOGONUI_PAGE_TRACE("MessageBox")

BOOL CLogonUIMFC_MessageBox::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  GiveCommandButtonLooks(backButton_, nextButton_, exitButton_);
  helpButton_.SetStyle(GlobalStyleProvider().GetHelpButtonStyle());
  helpButton_.SubclassDlgItem(kHelpButton, this);
  // An empty help key leaves the button nothing to open.
  helpButton_.ShowWindow(block_.helpKey.empty() ? SW_HIDE : SW_SHOW);
  SetWindowText(block_.caption.c_str());
  mainText_.SetWindowText(block_.text.c_str());
  return TRUE;
}

void CLogonUIMFC_MessageBox::OnHelpCommand() {
  OnHelp();
  // OnHelp has returned by now, so the page ends with 9 after the help and not instead of it. With
  // closeAfterHelp at a value other than 1 the page stays open and waits for its buttons.
  if (block_.closeAfterHelp == 1) EndDialog(kHelpClosedResult);
}

}  // namespace zandrel
