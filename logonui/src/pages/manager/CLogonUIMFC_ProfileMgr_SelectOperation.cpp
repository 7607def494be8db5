/*
 * Shows the four options according to the states in a caller's OperationChoice and writes the
 * outcome back there. One table pairs each state field with its radio button, and both passes walk
 * it: OnInitDialog turns states into window looks, OnDestroy turns the checked button back into
 * states. Nothing is stored in between, so the block holds the user's choice only once the window
 * is being destroyed.
 */
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectOperation.h"

#include "controller/LogonAppController.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/ButtonChecks.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

// The options in the block's order with their radio buttons.
struct Option {
  // A pointer to member, so the same row serves to read the field at start and to write it at the
  // end.
  std::int32_t OperationChoice::*state;
  int button;
};
// A row's index is also its index in options_, which has four elements; row 0 must stay the logon
// option, because OnInitDialog replaces the caption of options_[0].
constexpr Option kOptions[] = {
    {&OperationChoice::logon, 1050},
    {&OperationChoice::newProfile, 1004},
    {&OperationChoice::manageFaces, 1005},
    {&OperationChoice::faceSettings, 1008},
};

constexpr unsigned kOperationsWelcomeText = 147;
constexpr unsigned kOperationsTitle = 148;
constexpr unsigned kLogonWithFace = 161;
constexpr unsigned kUnlockWithFace = 162;

void ApplyOptionState(CButton& button, std::int32_t state) {
  switch (state) {
    case kOptionHidden:
      button.EnableWindow(FALSE);
      button.ShowWindow(SW_HIDE);
      SetChecked(button, false);
      break;
    case kOptionDisabled:
      button.EnableWindow(FALSE);
      button.ShowWindow(SW_SHOW);
      SetChecked(button, false);
      break;
    case kOptionEnabled:
    case kOptionSelected:
      button.ShowWindow(SW_SHOW);
      button.EnableWindow(TRUE);
      SetChecked(button, state == kOptionSelected);
      break;
    default:
      // A state the block does not define leaves the template's looks.
      break;
  }
}

// Hidden and greyed options keep their state; a selected option the user
// left for another becomes merely enabled.
std::int32_t WrittenState(std::int32_t state, bool checked) {
  if (state == kOptionHidden || state == kOptionDisabled) return state;
  if (checked) return kOptionSelected;
  // Selected but no longer checked becomes enabled; an unchecked state outside the four known ones
  // passes through unchanged.
  return state == kOptionSelected ? kOptionEnabled : state;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_ProfileMgr_SelectOperation, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_ProfileMgr_SelectOperation::CLogonUIMFC_ProfileMgr_SelectOperation(
    OperationChoice* choice, LogonAppController* controller)
    : LogonUIPage(controller, 107), choice_(choice) {}

BOOL CLogonUIMFC_ProfileMgr_SelectOperation::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  mainText_.SetWindowText(LoadResourceString(kOperationsWelcomeText).c_str());
  SetWindowText(LoadResourceString(kOperationsTitle).c_str());
  StyleProvider& styles = GlobalStyleProvider();
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    options_[i].SetStyle(styles.GetOptionButtonStyle());
    // The control must be attached before ApplyOptionState, which works on its window.
    options_[i].SubclassDlgItem(kOptions[i].button, this);
    ApplyOptionState(options_[i], choice_->*kOptions[i].state);
  }
  const bool unlocking = Controller()->GetUnlockMode() == LogonAppController::kUnlockScenario;
  options_[0].SetWindowText(
      LoadResourceString(unlocking ? kUnlockWithFace : kLogonWithFace).c_str());
  backButton_.EnableWindow(FALSE);
  return TRUE;
}

void CLogonUIMFC_ProfileMgr_SelectOperation::OnDestroy() {
  // WM_DESTROY reaches a parent before its children are destroyed, so the buttons can still be
  // asked for their check here.
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    std::int32_t& state = choice_->*kOptions[i].state;
    state = WrittenState(state, IsChecked(options_[i]));
  }
  Default();
}

}  // namespace zandrel
