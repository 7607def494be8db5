// The 21 GINA functions Winlogon calls, each a one-line forward to the
// current GINA object (gina/GlimraGinaImpl.h). Outside GINA mode there is
// none and each answers its failure value; an exception is logged and
// answered the same way, since Winlogon calls through C pointers.
#include "gina/GinaExports.h"

#include "exports/ExportGuard.h"
#include "gina/GlimraGinaImpl.h"

namespace {

using zandrel::Gina;

// The result starts as the failure value and is replaced only once the call has returned. Without
// a GINA object, or when an exception ends the call early, the failure value is therefore still
// there. WlxLoggedOnSAS outside GINA mode, for example, starts with WLX_SAS_ACTION_NONE, skips the
// call and returns WLX_SAS_ACTION_NONE.
template <typename Result, typename Call>
Result Forward(const zandrel::SourceSite& site, Result failure, Call call) noexcept {
  Result result = failure;
  // Capturing by reference is sound because RunExport runs the work before it returns, while
  // result and call still exist.
  zandrel::RunExport(site, [&] {
    // The object is fetched inside the guard, so that the look-up too runs under the module's
    // state and an exception from it is caught.
    if (Gina* gina = zandrel::CurrentGina()) result = call(*gina);
  });
  return result;
}

// A separate helper because a void call has no value to keep; a missing object or an exception
// simply ends the notification.
template <typename Call>
void ForwardVoid(const zandrel::SourceSite& site, Call call) noexcept {
  zandrel::RunExport(site, [&] {
    if (Gina* gina = zandrel::CurrentGina()) call(*gina);
  });
}

}  // namespace

// The site is built in the export and not in Forward, so that a log record carries the name and
// line of the function Winlogon called.
BOOL WlxActivateUserShell(LPVOID context, LPWSTR desktopName, LPWSTR mprLogonScript,
                          LPVOID environment) {
  return Forward(GLIMRA_EXPORT_SITE("WlxActivateUserShell"), FALSE, [&](Gina& gina) {
    return gina.WlxActivateUserShell(context, desktopName, mprLogonScript, environment);
  });
}

void WlxDisplayLockedNotice(LPVOID context) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxDisplayLockedNotice"),
              [&](Gina& gina) { gina.WlxDisplayLockedNotice(context); });
}

void WlxDisplaySASNotice(LPVOID context) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxDisplaySASNotice"),
              [&](Gina& gina) { gina.WlxDisplaySASNotice(context); });
}

BOOL WlxDisplayStatusMessage(LPVOID context, HDESK desktop, DWORD options, LPWSTR title,
                             LPWSTR message) {
  return Forward(GLIMRA_EXPORT_SITE("WlxDisplayStatusMessage"), FALSE, [&](Gina& gina) {
    return gina.WlxDisplayStatusMessage(context, desktop, options, title, message);
  });
}

// Without a GINA object the options and message buffers stay as the caller passed them, so only
// the FALSE tells that there is no message.
BOOL WlxGetStatusMessage(LPVOID context, DWORD* options, LPWSTR message, DWORD bufferSize) {
  return Forward(GLIMRA_EXPORT_SITE("WlxGetStatusMessage"), FALSE, [&](Gina& gina) {
    return gina.WlxGetStatusMessage(context, options, message, bufferSize);
  });
}

// Without a GINA object nothing is written to context, and FALSE tells Winlogon that there is no
// context to use.
BOOL WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved, LPVOID winlogonFunctions,
                   LPVOID* context) {
  return Forward(GLIMRA_EXPORT_SITE("WlxInitialize"), FALSE, [&](Gina& gina) {
    return gina.WlxInitialize(windowStation, wlx, reserved, winlogonFunctions, context);
  });
}

// The failure value is a refusal here: FALSE tells Winlogon that the workstation may not be locked
// now.
BOOL WlxIsLockOk(LPVOID context) {
  return Forward(GLIMRA_EXPORT_SITE("WlxIsLockOk"), FALSE,
                 [&](Gina& gina) { return gina.WlxIsLockOk(context); });
}

// As with locking, FALSE refuses, so a failed call keeps the user logged on.
BOOL WlxIsLogoffOk(LPVOID context) {
  return Forward(GLIMRA_EXPORT_SITE("WlxIsLogoffOk"), FALSE,
                 [&](Gina& gina) { return gina.WlxIsLogoffOk(context); });
}

// WLX_SAS_ACTION_NONE asks Winlogon to do nothing, so a failed call leaves the session as it is.
int WlxLoggedOnSAS(LPVOID context, DWORD sasType, LPVOID reserved) {
  return Forward(GLIMRA_EXPORT_SITE("WlxLoggedOnSAS"), WLX_SAS_ACTION_NONE,
                 [&](Gina& gina) { return gina.WlxLoggedOnSAS(context, sasType, reserved); });
}

// The failure value reports no logon, so Winlogon has no reason to read the token, profile or
// notify information, which stay unwritten when there is no GINA object.
int WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId, PSID logonSid,
                    DWORD* options, HANDLE* token, PWLX_MPR_NOTIFY_INFO mprNotifyInfo,
                    LPVOID* profile) {
  return Forward(GLIMRA_EXPORT_SITE("WlxLoggedOutSAS"), WLX_SAS_ACTION_NONE, [&](Gina& gina) {
    return gina.WlxLoggedOutSAS(context, sasType, authenticationId, logonSid, options, token,
                                mprNotifyInfo, profile);
  });
}

void WlxLogoff(LPVOID context) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxLogoff"), [&](Gina& gina) { gina.WlxLogoff(context); });
}

// Winlogon's first call. FALSE here rejects the version, and Winlogon does not go on to
// WlxInitialize.
BOOL WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion) {
  return Forward(GLIMRA_EXPORT_SITE("WlxNegotiate"), FALSE,
                 [&](Gina& gina) { return gina.WlxNegotiate(winlogonVersion, dllVersion); });
}

BOOL WlxNetworkProviderLoad(LPVOID context, PWLX_MPR_NOTIFY_INFO mprNotifyInfo) {
  return Forward(GLIMRA_EXPORT_SITE("WlxNetworkProviderLoad"), FALSE,
                 [&](Gina& gina) { return gina.WlxNetworkProviderLoad(context, mprNotifyInfo); });
}

BOOL WlxRemoveStatusMessage(LPVOID context) {
  return Forward(GLIMRA_EXPORT_SITE("WlxRemoveStatusMessage"), FALSE,
                 [&](Gina& gina) { return gina.WlxRemoveStatusMessage(context); });
}

// FALSE tells Winlogon not to start the screen saver; without a GINA object the secure flag is
// left as it came.
BOOL WlxScreenSaverNotify(LPVOID context, BOOL* secure) {
  return Forward(GLIMRA_EXPORT_SITE("WlxScreenSaverNotify"), FALSE,
                 [&](Gina& gina) { return gina.WlxScreenSaverNotify(context, secure); });
}

void WlxShutdown(LPVOID context, DWORD shutdownType) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxShutdown"),
              [&](Gina& gina) { gina.WlxShutdown(context, shutdownType); });
}

// FALSE can come from several places: no GINA object, an exception, an msgina without this
// function, or msgina's own answer.
BOOL WlxStartApplication(LPVOID context, LPWSTR desktopName, LPVOID environment,
                         LPWSTR commandLine) {
  return Forward(GLIMRA_EXPORT_SITE("WlxStartApplication"), FALSE, [&](Gina& gina) {
    return gina.WlxStartApplication(context, desktopName, environment, commandLine);
  });
}

// After a failure WLX_SAS_ACTION_NONE keeps the workstation locked, since unlocking needs an
// action of its own.
int WlxWkstaLockedSAS(LPVOID context, DWORD sasType) {
  return Forward(GLIMRA_EXPORT_SITE("WlxWkstaLockedSAS"), WLX_SAS_ACTION_NONE,
                 [&](Gina& gina) { return gina.WlxWkstaLockedSAS(context, sasType); });
}

BOOL WlxGetConsoleSwitchCredentials(LPVOID context, LPVOID credentialInfo) {
  return Forward(GLIMRA_EXPORT_SITE("WlxGetConsoleSwitchCredentials"), FALSE, [&](Gina& gina) {
    return gina.WlxGetConsoleSwitchCredentials(context, credentialInfo);
  });
}

// Can end quietly at two levels: here when there is no GINA object, and in GinaDLLWrapper when
// msgina lacks the function.
void WlxReconnectNotify(LPVOID context) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxReconnectNotify"),
              [&](Gina& gina) { gina.WlxReconnectNotify(context); });
}

void WlxDisconnectNotify(LPVOID context) {
  ForwardVoid(GLIMRA_EXPORT_SITE("WlxDisconnectNotify"),
              [&](Gina& gina) { gina.WlxDisconnectNotify(context); });
}
