/*
 * Shows a face picture with a title and a text chosen by the kind in the data block. The kind is
 * read twice, by the constructor for the dialog template and by the initialisation for texts and
 * buttons, so it must not change in between. The block is only read here.
 */
#include "pages/manager/CLogonUIMFC_ProfileMgr_Confirm.h"

#include <boost/format.hpp>

#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr std::int32_t kConfirmRegistration = 0;
constexpr std::int32_t kRegistrationNotice = 1;
constexpr std::int32_t kConfirmDeletion = 2;
constexpr UINT kConfirmTemplate = 118;
constexpr UINT kDeletionTemplate = 120;
constexpr int kPicture = 1016;

struct KindTexts {
  unsigned title;
  unsigned text;
};

// A kind the block does not define reads as a new registration.
KindTexts TextsOf(std::int32_t kind) {
  switch (kind) {
    case kRegistrationNotice:
      return {159, 159};
    case kConfirmDeletion:
      return {167, 166};
    default:
      // A kind such as 5 also gets template 118 from the constructor and skips both button
      // branches below, so it matches a new registration throughout.
      return {159, 135};
  }
}

}  // namespace

CLogonUIMFC_ProfileMgr_Confirm::CLogonUIMFC_ProfileMgr_Confirm(ProfileMgrConfirmData* data,
                                                               LogonAppController* controller)
    : LogonUIPage(controller,
                  data->kind == kConfirmDeletion ? kDeletionTemplate : kConfirmTemplate),
      data_(data) {}

BOOL CLogonUIMFC_ProfileMgr_Confirm::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  picture_.SubclassDlgItem(kPicture, this);
  const KindTexts texts = TextsOf(data_->kind);
  SetWindowText(LoadResourceString(texts.title).c_str());
  // Only the registration's text names the account; the others ignore it.
  mainText_.SetWindowText(
      boost::str(MakeFormat(texts.text) % data_->account.displayName).c_str());
  // A notice only has to be acknowledged, so cancel and exit are disabled; a new registration
  // takes neither branch and keeps its buttons as they are.
  if (data_->kind == kRegistrationNotice) {
    DisableControl(IDCANCEL);
    DisableControl(kExitResult);
  } else if (data_->kind == kConfirmDeletion) {
    StyleProvider& styles = GlobalStyleProvider();
    nextButton_.SetStyle(styles.GetCommandButtonStyle());
    backButton_.SetStyle(styles.GetCommandButtonStyle());
    // Hiding a dialog control does not turn off its access key, so the exit button is disabled as
    // well.
    DisableControl(kExitResult);
    HideControl(kExitResult);
  }
  picture_.SetPicture(data_->picture);
  return TRUE;
}

}  // namespace zandrel
