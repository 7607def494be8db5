// The system GINA, msgina, behind the Gina interface: every operation calls
// msgina's function of the same name. msgina may lack WlxStartApplication
// (then FALSE), WlxReconnectNotify and WlxDisconnectNotify (then nothing).
#pragma once

#include <memory>

#include "gina/Gina.h"

namespace zandrel {

class GinaDLLWrapper : public Gina {
 public:
  // Loads "msgina.dll" and looks its entry points up. An msgina that
  // cannot be loaded ("LoadLibrary") or lacks a required entry point
  // ("GetProcAddress") is logged and leaves the wrapper empty: false. No
  // exception is used, since one thrown while the module loads would keep
  // the module's per-thread trace, and so the module, for good.
  bool Load();
  // Lets msgina go: the entry points are forgotten and the library is freed
  // with its last holder.
  void Unload() noexcept;

  BOOL WlxActivateUserShell(LPVOID context, LPWSTR desktopName, LPWSTR mprLogonScript,
                            LPVOID environment) override;
  void WlxDisplayLockedNotice(LPVOID context) override;
  void WlxDisplaySASNotice(LPVOID context) override;
  BOOL WlxDisplayStatusMessage(LPVOID context, HDESK desktop, DWORD options, LPWSTR title,
                               LPWSTR message) override;
  BOOL WlxGetStatusMessage(LPVOID context, DWORD* options, LPWSTR message,
                           DWORD bufferSize) override;
  BOOL WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved, LPVOID winlogonFunctions,
                     LPVOID* context) override;
  BOOL WlxIsLockOk(LPVOID context) override;
  BOOL WlxIsLogoffOk(LPVOID context) override;
  int WlxLoggedOnSAS(LPVOID context, DWORD sasType, LPVOID reserved) override;
  int WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId, PSID logonSid,
                      DWORD* options, HANDLE* token, PWLX_MPR_NOTIFY_INFO mprNotifyInfo,
                      LPVOID* profile) override;
  void WlxLogoff(LPVOID context) override;
  BOOL WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion) override;
  BOOL WlxNetworkProviderLoad(LPVOID context, PWLX_MPR_NOTIFY_INFO mprNotifyInfo) override;
  BOOL WlxRemoveStatusMessage(LPVOID context) override;
  BOOL WlxScreenSaverNotify(LPVOID context, BOOL* secure) override;
  void WlxShutdown(LPVOID context, DWORD shutdownType) override;
  BOOL WlxStartApplication(LPVOID context, LPWSTR desktopName, LPVOID environment,
                           LPWSTR commandLine) override;
  int WlxWkstaLockedSAS(LPVOID context, DWORD sasType) override;
  BOOL WlxGetConsoleSwitchCredentials(LPVOID context, LPVOID credentialInfo) override;
  void WlxReconnectNotify(LPVOID context) override;
  void WlxDisconnectNotify(LPVOID context) override;

 private:
  struct EntryPoints {
    PFN_WlxActivateUserShell activateUserShell = nullptr;
    PFN_WlxDisplayLockedNotice displayLockedNotice = nullptr;
    PFN_WlxDisplaySASNotice displaySASNotice = nullptr;
    PFN_WlxDisplayStatusMessage displayStatusMessage = nullptr;
    PFN_WlxGetStatusMessage getStatusMessage = nullptr;
    PFN_WlxInitialize initialize = nullptr;
    PFN_WlxIsLockOk isLockOk = nullptr;
    PFN_WlxIsLogoffOk isLogoffOk = nullptr;
    PFN_WlxLoggedOnSAS loggedOnSAS = nullptr;
    PFN_WlxLoggedOutSAS loggedOutSAS = nullptr;
    PFN_WlxLogoff logoff = nullptr;
    PFN_WlxNegotiate negotiate = nullptr;
    PFN_WlxNetworkProviderLoad networkProviderLoad = nullptr;
    PFN_WlxRemoveStatusMessage removeStatusMessage = nullptr;
    PFN_WlxScreenSaverNotify screenSaverNotify = nullptr;
    PFN_WlxShutdown shutdown = nullptr;
    PFN_WlxStartApplication startApplication = nullptr;
    PFN_WlxWkstaLockedSAS wkstaLockedSAS = nullptr;
    PFN_WlxGetConsoleSwitchCredentials getConsoleSwitchCredentials = nullptr;
    PFN_WlxReconnectNotify reconnectNotify = nullptr;
    PFN_WlxDisconnectNotify disconnectNotify = nullptr;
  };

  // Released with the wrapper; the library goes with its last holder.
  std::shared_ptr<HINSTANCE__> msgina_;
  EntryPoints entries_;
};

}  // namespace zandrel
