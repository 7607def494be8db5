// A GINA as the module's GINA exports see it: the 21 functions Winlogon
// calls, each with the arguments and result of the function of that name
// (platform/WinWlx.h).
#pragma once

#include "platform/WinWlx.h"

namespace zandrel {

// Separates the exported GINA functions from the object that answers them: the exports know only a
// Gina reference, and GinaDLLWrapper implements the operations on top of msgina. The context
// argument is the value WlxInitialize hands out and Winlogon gives back on later calls, so an
// implementation that forwards must pass it on unchanged.
class Gina {
 public:
  // Virtual, so that destroying a GINA through this interface also runs the derived destructor,
  // which in GinaDLLWrapper gives up its hold on msgina.
  virtual ~Gina() = default;

  virtual BOOL WlxActivateUserShell(LPVOID context, LPWSTR desktopName, LPWSTR mprLogonScript,
                                    LPVOID environment) = 0;
  virtual void WlxDisplayLockedNotice(LPVOID context) = 0;
  virtual void WlxDisplaySASNotice(LPVOID context) = 0;
  virtual BOOL WlxDisplayStatusMessage(LPVOID context, HDESK desktop, DWORD options, LPWSTR title,
                                       LPWSTR message) = 0;
  virtual BOOL WlxGetStatusMessage(LPVOID context, DWORD* options, LPWSTR message,
                                   DWORD bufferSize) = 0;
  // Writes through context the value that the other operations then receive, so it has to succeed
  // before any of them is called with one.
  virtual BOOL WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved,
                             LPVOID winlogonFunctions, LPVOID* context) = 0;
  virtual BOOL WlxIsLockOk(LPVOID context) = 0;
  virtual BOOL WlxIsLogoffOk(LPVOID context) = 0;
  virtual int WlxLoggedOnSAS(LPVOID context, DWORD sasType, LPVOID reserved) = 0;
  virtual int WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId, PSID logonSid,
                              DWORD* options, HANDLE* token, PWLX_MPR_NOTIFY_INFO mprNotifyInfo,
                              LPVOID* profile) = 0;
  virtual void WlxLogoff(LPVOID context) = 0;
  // Has no context argument because Winlogon agrees on the version first, before WlxInitialize has
  // made a context.
  virtual BOOL WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion) = 0;
  virtual BOOL WlxNetworkProviderLoad(LPVOID context, PWLX_MPR_NOTIFY_INFO mprNotifyInfo) = 0;
  virtual BOOL WlxRemoveStatusMessage(LPVOID context) = 0;
  virtual BOOL WlxScreenSaverNotify(LPVOID context, BOOL* secure) = 0;
  virtual void WlxShutdown(LPVOID context, DWORD shutdownType) = 0;
  virtual BOOL WlxStartApplication(LPVOID context, LPWSTR desktopName, LPVOID environment,
                                   LPWSTR commandLine) = 0;
  virtual int WlxWkstaLockedSAS(LPVOID context, DWORD sasType) = 0;
  virtual BOOL WlxGetConsoleSwitchCredentials(LPVOID context, LPVOID credentialInfo) = 0;
  virtual void WlxReconnectNotify(LPVOID context) = 0;
  virtual void WlxDisconnectNotify(LPVOID context) = 0;
};

}  // namespace zandrel
