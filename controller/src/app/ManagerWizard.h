// The profile manager wizard: one object per run of ManagerWizardLoop,
// holding the loop's state while it offers the operations, runs the chosen
// one and comes back to the choice until the user leaves.
#pragma once

#include <cstdint>

#include "controller/LogonAppController.h"
#include "controller/pages/ManagerWizardData.h"

namespace zandrel {

// Where the wizard begins.
enum WizardStart : std::int32_t {
  // The tile's face logon button: one logon attempt, no selection page.
  kWizardFaceLogon = 1,
  // The tile's manager button, or application mode 2: the selection page.
  kWizardManager = 2,
  // The start-up welcome continued on the lock screen: a new profile at
  // once unless the locked account has a face already.
  kWizardStartUp = 3,
  // The face settings entry point: the settings, then the end.
  kWizardFaceSettings = 4,
};

class ManagerWizard {
 public:
  ManagerWizard(LogonAppController& controller, std::int32_t startType)
      : controller_(controller), startType_(startType) {}

  void Run();

 private:
  // This pass's options, offered on the selection page where the start type
  // shows it; false when the user left the page or the start type is
  // unknown.
  bool Choose(OperationChoice& choice);

  void RunLogon();
  void RunNewProfile();
  void RunManageFaces();
  void RunFaceSettings();

  // The account page until an account is proved and enrolled or the user
  // leaves it.
  void EnrolChosenAccount(LogonUI_ProfileMgr_SelectAccount& page,
                          ProfileMgrSelectAccountData& data);
  // The confirmation and the deletion of one face; the next result of the
  // manage operation.
  std::int32_t DeleteFace(const LogonCredentials& credentials, std::int32_t profileId);

  bool Stopped() { return controller_.IsStopRequested(); }
  WinLogonEngine& Engine() { return *controller_.GetEngine(); }
  LogonUIProvider& Pages() { return *controller_.GetLogonUIProvider(); }

  LogonAppController& controller_;
  const std::int32_t startType_;
  std::int32_t lastResult_ = kPageOK;
  // Until a face is enrolled from the wizard, the selection proposes a new
  // profile rather than a logon.
  bool firstPass_ = true;
  // Set by an operation after which the wizard is over.
  bool ended_ = false;
};

}  // namespace zandrel
