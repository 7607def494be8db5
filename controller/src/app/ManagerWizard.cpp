// The wizard's passes: the choice of the operation, the face logon and the
// face settings.
#include "app/ManagerWizard.h"

#include "controller/AdminValidator.h"
#include "controller/FaceCaptureReservation.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

// The manager's logon page for the face settings.
constexpr std::int32_t kFaceSettingsLogon = 1;

}  // namespace

void LogonAppController::ManagerWizardLoop(std::int32_t startType) try {
  ManagerWizard(*this, startType).Run();
}
ZANDREL_CATCH_ALL_TRACE

void ManagerWizard::Run() {
  while (!ended_ && !Stopped() && lastResult_ != kPageExit) {
    controller_.ShowPendingException();
    OperationChoice choice;
    if (!Choose(choice)) return;
    // A page that ends with OK while no option is selected runs nothing;
    // the next pass offers the choice again.
    if (choice.logon == kOptionSelected) {
      RunLogon();
    } else if (choice.newProfile == kOptionSelected) {
      RunNewProfile();
    } else if (choice.manageFaces == kOptionSelected) {
      RunManageFaces();
    } else if (choice.faceSettings == kOptionSelected) {
      RunFaceSettings();
    }
  }
}

bool ManagerWizard::Choose(OperationChoice& choice) {
  switch (startType_) {
    case kWizardFaceLogon:
      choice = {kOptionSelected, kOptionHidden, kOptionHidden, kOptionHidden};
      lastResult_ = kPageOK;
      return true;
    case kWizardFaceSettings:
      choice = {kOptionHidden, kOptionHidden, kOptionHidden, kOptionSelected};
      lastResult_ = kPageOK;
      return true;
    case kWizardManager:
    case kWizardStartUp:
      break;
    default:
      return false;
  }
  // No face can log on while the store is empty, nor on a locked
  // workstation whose account has no face.
  const bool notEnrolled =
      controller_.GetUnlockMode() == LogonAppController::kUnlockScenario &&
      !controller_.IsCurrentAccountEnrolled();
  const bool empty = Engine().Empty();
  const bool logonImpossible = empty || notEnrolled;
  const std::int32_t manageFaces = empty ? kOptionDisabled : kOptionEnabled;
  if (startType_ == kWizardManager || (!notEnrolled && firstPass_)) {
    // A new profile is proposed first; once one was enrolled, the logon.
    const std::int32_t logon =
        logonImpossible ? kOptionDisabled : (firstPass_ ? kOptionEnabled : kOptionSelected);
    choice = {logon, firstPass_ ? kOptionSelected : kOptionEnabled, manageFaces, kOptionEnabled};
    const auto page =
        controller_.HoldPage(Pages().CreateProfileMgr_SelectOperation(&choice, &controller_));
    lastResult_ = page->RunModal();
  } else {
    choice = {logonImpossible ? kOptionDisabled : kOptionEnabled, kOptionSelected, manageFaces,
              kOptionEnabled};
  }
  return lastResult_ != kPageBack && lastResult_ != kPageExit;
}

void ManagerWizard::RunLogon() {
  FaceCaptureReservation capture(*controller_.GetFaceCaptureControl());
  controller_.SetCaptureMode(LogonAppController::kCaptureForLogon);
  lastResult_ = controller_.IdentifyForLogon();
  if (lastResult_ == kPageOK) {
    controller_.OnLogonCredentials(controller_.GetSelectedMatch());
    ended_ = true;
  } else if (startType_ == kWizardFaceLogon) {
    controller_.ShowPendingException();
    ended_ = true;
  }
  capture.Release();
}

void ManagerWizard::RunFaceSettings() {
  LogonCredentials credentials;
  lastResult_ = controller_.Logon(kFaceSettingsLogon, credentials);
  if (Stopped() || lastResult_ != kPageOK) return;
  WinLogonEngine& engine = Engine();
  // Once before the page shows the settings and once before they are
  // stored; the second request goes through the exchanger already mapped.
  AdminValidator validator;
  validator.InitializeCheck(engine.GetAdminValidationRequest());
  engine.AdminValidation();
  FaceSettingsBasic settings = engine.GetFaceSettingsBasic();
  {
    const auto page = controller_.HoldPage(Pages().CreateFaceSettingsBasic(&settings, &controller_));
    if (page->RunModal() == kPageOK) {
      validator.InitializeCheck(engine.GetAdminValidationRequest());
      engine.SetFaceSettingsBasic(settings);
    }
  }
  if (startType_ == kWizardFaceSettings) {
    controller_.ShowPendingException();
    ended_ = true;
  }
}

}  // namespace zandrel
