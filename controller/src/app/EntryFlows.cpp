// The flows of the modal entry points, run in the user's own session. The
// manager needs the secure desktop, so the start-menu and start-up flows
// leave an application mode with the service and lock the workstation; the
// lock-screen tile carries on from there.
#include <exception>

#include "app/FlowSites.h"
#include "app/ManagerWizard.h"
#include "controller/LogonAppController.h"
#include "platform/WinError.h"
#include "platform/WorkStation.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/settings/SettingsMap.h"

namespace zandrel {

namespace {

constexpr std::uint32_t kSessionWaitMs = 30000;
constexpr char kRunManagerMessage[] = "LogonInfo_RunManagerFromStartMenu";

// "HKEY_CURRENT_USER\SOFTWARE\<company>\<product>\DisableStartUp", the value
// the launcher reads and writes as well.
std::wstring DisableStartUpPath(const SettingsProfiler& profiler) {
  const std::wstring root = profiler.GetRegistryRoot();
  const SettingsMap& settings = profiler.GetSettings();
  return L"HKEY_CURRENT_USER\\SOFTWARE\\" +
         Settings::Get(settings, SettingPath(root, L"CompanyName"), L"zandrel") + L"\\" +
         Settings::Get(settings, SettingPath(root, L"ProductName"), L"Logon") + L"\\DisableStartUp";
}

}  // namespace

void LogonAppController::LockAfterSettingAppMode(std::int32_t appMode, const char* function) {
  GetEngine()->SetAppMode(appMode);
  if (!LockWorkStation()) ZANDREL_THROW_WINAPI(function, GetLastError(), "LockWorkStation");
}

void LogonAppController::EditFaceSettingsBasic() try {
  try {
    ManagerWizardLoop(kWizardFaceSettings);
  } catch (const std::exception&) {
    ZANDREL_KEEP_CAUGHT(flowsites::kEditFaceSettingsBasic);
  }
  ShowPendingException();
}
ZANDREL_CATCH_ALL_TRACE

void LogonAppController::RunManagerFromStartMenu() try {
  if (!WaitForServiceStarted(kSessionWaitMs)) return;
  try {
    if (GetLogonUIProvider()->ShowMessage(Message(kRunManagerMessage), this) == kPageOK) {
      LockAfterSettingAppMode(kAppModeManager, flowsites::kRunManagerFromStartMenu);
    }
  } catch (const std::exception&) {
    ZANDREL_KEEP_CAUGHT(flowsites::kRunManagerFromStartMenu);
  }
  ShowPendingException();
}
ZANDREL_CATCH_ALL_TRACE

void LogonAppController::RunStartUp() try {
  if (!WaitForServiceStarted(kSessionWaitMs)) return;
  try {
    const WinAccount account = WinAccount::GetLoggedOnAccount();
    const std::wstring disableStartUp = DisableStartUpPath(*GetSettingsProfiler());
    // A user who has a face profile already never sees the welcome page
    // again.
    if (GetEngine()->IsEnrolled(account.GetStrSid())) {
      WinRegistry::SetValue<bool>(disableStartUp, true);
      return;
    }
    StartUpData data;
    data.doNotShowAgain = WinRegistry::GetValue<bool>(disableStartUp) ? 1 : 0;
    std::int32_t result = kPageExit;
    {
      const auto page = HoldPage(GetLogonUIProvider()->CreateStartUp(&data, this));
      result = page->RunModal();
    }
    WinRegistry::SetValue<bool>(disableStartUp, data.doNotShowAgain != 0);
    if (result == kPageOK &&
        GetLogonUIProvider()->ShowMessage(Message(kRunManagerMessage), this) == kPageOK) {
      LockAfterSettingAppMode(kAppModeStartUp, flowsites::kRunStartUp);
    }
  } catch (const std::exception&) {
    ZANDREL_KEEP_CAUGHT(flowsites::kRunStartUp);
  }
  ShowPendingException();
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
