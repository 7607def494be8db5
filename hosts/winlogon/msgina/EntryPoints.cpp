// The GINA functions of the fake msgina. The logon and unlock functions
// show the dialogs of Dialogs.h through Winlogon's table; the others answer
// as a GINA without status messages, screen saver or terminal sessions
// would. A build with FAKE_MSGINA_OPTIONAL_ENTRIES also exports the three
// functions a GINA may leave out; one with FAKE_MSGINA_INCOMPLETE lacks the
// required WlxGetConsoleSwitchCredentials.
#include <memory>
#include <vector>

#include "msgina/Dialogs.h"
#include "Switches.h"
#include "msgina/FakeMsginaSwitches.h"
#include "msgina/Session.h"
#include "platform/WinWlx.h"

#define MSGINA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

msgina::Session& SessionOf(LPVOID context) { return *static_cast<msgina::Session*>(context); }

// Winlogon keeps a context until it ends; the library owns the sessions so
// that unloading it frees them.
std::vector<std::unique_ptr<msgina::Session>> sessions;

}  // namespace

MSGINA_EXPORT BOOL WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion) {
  if (winlogonVersion < WLX_VERSION_1_4 || dllVersion == nullptr) return FALSE;
  *dllVersion = WLX_VERSION_1_4;
  return TRUE;
}

MSGINA_EXPORT BOOL WlxInitialize(LPWSTR, HANDLE wlx, LPVOID, LPVOID winlogonFunctions,
                                 LPVOID* context) {
  if (msgina::SwitchIsOn(msgina::kRefuseInitializeSwitch) || winlogonFunctions == nullptr ||
      context == nullptr) {
    return FALSE;
  }
  auto& session = sessions.emplace_back(std::make_unique<msgina::Session>());
  session->wlx = wlx;
  session->winlogon = static_cast<const WLX_DISPATCH_VERSION_1_4*>(winlogonFunctions);
  *context = session.get();
  return TRUE;
}

MSGINA_EXPORT void WlxDisplaySASNotice(LPVOID) {}

MSGINA_EXPORT int WlxLoggedOutSAS(LPVOID context, DWORD, PLUID, PSID, DWORD* options, HANDLE* token,
                                  PWLX_MPR_NOTIFY_INFO, LPVOID* profile) {
  msgina::Session& session = SessionOf(context);
  const int action = msgina::RunLogonDialog(session);
  if (action == WLX_SAS_ACTION_LOGON) {
    *token = session.acceptedToken;
    *options = 0;
    *profile = nullptr;
    session.acceptedToken = nullptr;
  }
  return action;
}

MSGINA_EXPORT BOOL WlxActivateUserShell(LPVOID, LPWSTR, LPWSTR, LPVOID) { return TRUE; }

MSGINA_EXPORT int WlxLoggedOnSAS(LPVOID, DWORD, LPVOID) { return WLX_SAS_ACTION_NONE; }

MSGINA_EXPORT void WlxDisplayLockedNotice(LPVOID) {}

MSGINA_EXPORT int WlxWkstaLockedSAS(LPVOID context, DWORD) {
  return msgina::RunUnlockDialog(SessionOf(context));
}

MSGINA_EXPORT BOOL WlxIsLockOk(LPVOID) { return TRUE; }

MSGINA_EXPORT BOOL WlxIsLogoffOk(LPVOID) { return TRUE; }

MSGINA_EXPORT void WlxLogoff(LPVOID context) {
  SessionOf(context).user.clear();
  SessionOf(context).domain.clear();
}

MSGINA_EXPORT void WlxShutdown(LPVOID, DWORD) {}

MSGINA_EXPORT BOOL WlxScreenSaverNotify(LPVOID, BOOL* secure) {
  *secure = TRUE;
  return TRUE;
}

MSGINA_EXPORT BOOL WlxNetworkProviderLoad(LPVOID, PWLX_MPR_NOTIFY_INFO) { return FALSE; }

MSGINA_EXPORT BOOL WlxDisplayStatusMessage(LPVOID, HDESK, DWORD, LPWSTR, LPWSTR) { return TRUE; }

MSGINA_EXPORT BOOL WlxGetStatusMessage(LPVOID, DWORD*, LPWSTR, DWORD) { return FALSE; }

MSGINA_EXPORT BOOL WlxRemoveStatusMessage(LPVOID) { return TRUE; }

#if !defined(FAKE_MSGINA_INCOMPLETE)

MSGINA_EXPORT BOOL WlxGetConsoleSwitchCredentials(LPVOID, LPVOID) { return FALSE; }

#endif

#if defined(FAKE_MSGINA_OPTIONAL_ENTRIES)

MSGINA_EXPORT BOOL WlxStartApplication(LPVOID, LPWSTR, LPVOID, LPWSTR) { return TRUE; }

MSGINA_EXPORT void WlxReconnectNotify(LPVOID) {}

MSGINA_EXPORT void WlxDisconnectNotify(LPVOID) {}

#endif
