// The logon and lock screens: waiting for the logon service, the tile loop
// and the wizard entry from the tile.
#include <exception>

#include "app/FlowSites.h"
#include "app/ManagerWizard.h"
#include "controller/LogonAppController.h"
#include "platform/WinTime.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

constexpr DWORD kServicePollMs = 500;
constexpr std::uint32_t kTileWaitMs = 3000;
constexpr std::uint32_t kWizardWaitMs = 10000;

}  // namespace

bool LogonAppController::WaitForServiceStarted(std::uint32_t timeoutMs) try {
  const DWORD start = GetTickCount();
  for (;;) {
    if (IsStopRequested()) return false;
    try {
      if (GetEngine()->Ready()) return true;
    } catch (const std::exception&) {
      ZANDREL_REPORT_CAUGHT(flowsites::kWaitForServiceStarted);
      return false;
    }
    Sleep(kServicePollMs);
    // Unsigned difference: a tick count that wraps during the wait does not
    // end it early.
    if (static_cast<DWORD>(GetTickCount() - start) >= timeoutMs) return false;
  }
}
ZANDREL_CATCH_ALL_TRACE

// The stop flag is left as it is: the thread control clears it when it
// starts the thread, and a stop asked for since then, even just before the
// loop began, ends the loop at once instead of being lost.
void LogonAppController::VistaLogon() try {
  bool end = false;
  while (!IsStopRequested() && !end) {
    try {
      matches_.clear();
      matchIds_.clear();
      // Only from 0: a restart of the loop after an exception must not take
      // back the logon dialog's 2, which the XP wrap window follows.
      std::int32_t shown = 0;
      uiLoopState_.compare_exchange_strong(shown, 1);
      while (!IsStopRequested() && !end) {
        // The tile comes up whether or not the service answered.
        WaitForServiceStarted(kTileWaitMs);
        ShowPendingException();
        std::int32_t tileCell = 0;
        const auto tile = HoldPage(GetLogonUIProvider()->CreateVistaLogon(&tileCell, this));
        if (tile->RunModal() == kPageOK) {
          LogSiteText(SourceSite{__FILE__, __LINE__, flowsites::kVistaLogon},
                      "Logon service is not started");
        } else {
          end = true;
        }
      }
      ShowPendingException();
    } catch (const std::exception&) {
      ZANDREL_KEEP_CAUGHT(flowsites::kVistaLogon);
      ShowPendingException();
    }
  }
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::VistaLogonMain_OnWizard(std::int32_t startType) try {
  try {
    if (!WaitForServiceStarted(kWizardWaitMs)) {
      ZANDREL_THROW(
          flowsites::kVistaLogonMainOnWizard,
          ObjectNotFoundException("Exception::LogonException::ServiceNotStarted", L"LogonService"));
    }
    if (startType == kWizardFaceLogon && GetEngine()->Empty()) {
      // Nobody to recognise: the manager offers enrolment instead.
      GetLogonUIProvider()->ShowMessage(Message("LogonInfo_NoFaceProfilesRegisteredForLogon"),
                                        this);
      ManagerWizardLoop(kWizardManager);
    } else {
      ManagerWizardLoop(startType);
    }
  } catch (const std::exception&) {
    ZANDREL_KEEP_CAUGHT(flowsites::kVistaLogonMainOnWizard);
  }
  ShowPendingException();
  return IsStopRequested() ? 1 : 0;
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
