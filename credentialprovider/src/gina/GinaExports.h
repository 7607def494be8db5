// The module's GINA functions, which Winlogon below Windows 6 calls: each
// passes its call to msgina through the module's GINA object. Outside GINA
// mode (any other process or version) each answers its failure value:
// FALSE, WLX_SAS_ACTION_NONE, or nothing.
#pragma once

#include "credentialprovider/FlatExports.h"
#include "platform/WinWlx.h"

// Winlogon finds these functions by name at run time, so names, argument order and types are a
// binary contract that neither compiler nor linker checks against the caller. A change here must
// be matched in Gina, in GinaDLLWrapper and in the definitions of GinaExports.cpp.
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxActivateUserShell(LPVOID context, LPWSTR desktopName,
                                                         LPWSTR mprLogonScript, LPVOID environment);
GLIMRA_CREDENTIAL_PROVIDER_API void WlxDisplayLockedNotice(LPVOID context);
GLIMRA_CREDENTIAL_PROVIDER_API void WlxDisplaySASNotice(LPVOID context);
// A FALSE does not say whether msgina refused the message or no GINA object was there to ask.
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxDisplayStatusMessage(LPVOID context, HDESK desktop,
                                                            DWORD options, LPWSTR title,
                                                            LPWSTR message);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxGetStatusMessage(LPVOID context, DWORD* options,
                                                        LPWSTR message, DWORD bufferSize);
// The value stored through the last argument is msgina's own context, which Winlogon hands to the
// later calls.
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved,
                                                  LPVOID winlogonFunctions, LPVOID* context);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxIsLockOk(LPVOID context);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxIsLogoffOk(LPVOID context);
GLIMRA_CREDENTIAL_PROVIDER_API int WlxLoggedOnSAS(LPVOID context, DWORD sasType, LPVOID reserved);
// The pointers after the SAS type, other than the logon SID, are for results; they are filled only
// if the call reaches msgina.
GLIMRA_CREDENTIAL_PROVIDER_API int WlxLoggedOutSAS(LPVOID context, DWORD sasType,
                                                   PLUID authenticationId, PSID logonSid,
                                                   DWORD* options, HANDLE* token,
                                                   PWLX_MPR_NOTIFY_INFO mprNotifyInfo,
                                                   LPVOID* profile);
GLIMRA_CREDENTIAL_PROVIDER_API void WlxLogoff(LPVOID context);
// Called before WlxInitialize, which is why it takes no context. The dllVersion result is written
// by msgina, not by this module.
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxNetworkProviderLoad(LPVOID context,
                                                           PWLX_MPR_NOTIFY_INFO mprNotifyInfo);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxRemoveStatusMessage(LPVOID context);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxScreenSaverNotify(LPVOID context, BOOL* secure);
GLIMRA_CREDENTIAL_PROVIDER_API void WlxShutdown(LPVOID context, DWORD shutdownType);
// Also FALSE when msgina itself does not export the function, even in GINA mode.
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxStartApplication(LPVOID context, LPWSTR desktopName,
                                                        LPVOID environment, LPWSTR commandLine);
GLIMRA_CREDENTIAL_PROVIDER_API int WlxWkstaLockedSAS(LPVOID context, DWORD sasType);
GLIMRA_CREDENTIAL_PROVIDER_API BOOL WlxGetConsoleSwitchCredentials(LPVOID context,
                                                                   LPVOID credentialInfo);
// This and WlxDisconnectNotify are exported even if msgina lacks them; the call then has no
// effect.
GLIMRA_CREDENTIAL_PROVIDER_API void WlxReconnectNotify(LPVOID context);
GLIMRA_CREDENTIAL_PROVIDER_API void WlxDisconnectNotify(LPVOID context);
