/*
 * Shows the caption and text of an ErrorBlock on a wizard page whose template the block's dialogId
 * selects. The block is held by reference and read again when the dialog opens, so it must live
 * until then.
 */
#include "pages/information/CLogonUIMFC_Exception.h"

#include "dialogs/PageTrace.h"
#include "pages/information/CommandButtonLooks.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

constexpr int kDetailsId = 1053;

}  // namespace

CLogonUIMFC_Exception::CLogonUIMFC_Exception(LogonAppController* controller,
                                             const ErrorBlock& block)
    : CLogonUIMFC_Wizard(controller, static_cast<UINT>(block.dialogId)), block_(block) {}

std::int32_t CLogonUIMFC_Exception::RunModal() try {
  return CLogonUIMFC_Wizard::RunModal();
} LOGONUI_PAGE_TRACE("Exception")

BOOL CLogonUIMFC_Exception::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  // Comes after the base call so that these looks replace the wizard's own.
  GiveCommandButtonLooks(backButton_, nextButton_, exitButton_);
  mainText_.SetStyle(GlobalStyleProvider().GetMessageTextStyle());
  details_.SubclassDlgItem(kDetailsId, this);
  SetWindowText(block_.caption.c_str());
  // mainText_ is not attached here, so this relies on the base class having done it.
  mainText_.SetWindowText(block_.text.c_str());
  return TRUE;
}

}  // namespace zandrel
