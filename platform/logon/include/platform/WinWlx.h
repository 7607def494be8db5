// The GINA interface of Winlogon: the 21 functions a GINA library exports,
// and the dispatch table of version 1.4 through which a GINA calls
// Winlogon back. The first argument of most dispatch functions is the
// Winlogon handle that WlxInitialize received.
//
// WLX_SAS_ACTION_LOGON has the value the system defines; the other values
// and the signatures are this platform's own.
#pragma once

#include <cstddef>

#include "platform/WinModule.h"
#include "platform/WinUser.h"

// Version numbers: the major version in the high word.
inline constexpr DWORD WLX_VERSION_1_0 = 0x00010000;
inline constexpr DWORD WLX_VERSION_1_4 = 0x00010004;
inline constexpr DWORD WLX_CURRENT_VERSION = WLX_VERSION_1_4;

// What a GINA answers to a secure attention sequence.
inline constexpr int WLX_SAS_ACTION_LOGON = 1;
inline constexpr int WLX_SAS_ACTION_NONE = 2;
inline constexpr int WLX_SAS_ACTION_LOCK_WKSTA = 3;
inline constexpr int WLX_SAS_ACTION_LOGOFF = 4;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN = 5;
inline constexpr int WLX_SAS_ACTION_PWD_CHANGED = 6;
inline constexpr int WLX_SAS_ACTION_TASKLIST = 7;
inline constexpr int WLX_SAS_ACTION_UNLOCK_WKSTA = 8;
inline constexpr int WLX_SAS_ACTION_FORCE_LOGOFF = 9;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN_POWER_OFF = 10;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN_REBOOT = 11;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN_SLEEP = 12;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN_SLEEP2 = 13;
inline constexpr int WLX_SAS_ACTION_SHUTDOWN_HIBERNATE = 14;
inline constexpr int WLX_SAS_ACTION_RECONNECTED = 15;
inline constexpr int WLX_SAS_ACTION_DELAYED_FORCE_LOGOFF = 16;
inline constexpr int WLX_SAS_ACTION_SWITCH_CONSOLE = 17;

// The kinds of secure attention sequence.
inline constexpr DWORD WLX_SAS_TYPE_TIMEOUT = 0;
inline constexpr DWORD WLX_SAS_TYPE_CTRL_ALT_DEL = 1;
inline constexpr DWORD WLX_SAS_TYPE_SCRNSVR_TIMEOUT = 2;
inline constexpr DWORD WLX_SAS_TYPE_SCRNSVR_ACTIVITY = 3;
inline constexpr DWORD WLX_SAS_TYPE_USER_LOGOFF = 4;

struct HDESK__;
using HDESK = HDESK__*;

// A logon session's identifier.
struct LUID {
  DWORD LowPart;
  LONG HighPart;
};
using PLUID = LUID*;

// The credentials a GINA hands to the network providers after a logon or
// a password change; the strings are the GINA's, freed by Winlogon.
struct WLX_MPR_NOTIFY_INFO {
  LPWSTR pszUserName;
  LPWSTR pszDomain;
  LPWSTR pszPassword;
  LPWSTR pszOldPassword;
};
using PWLX_MPR_NOTIFY_INFO = WLX_MPR_NOTIFY_INFO*;

struct WLX_DESKTOP {
  DWORD Size;
  DWORD Flags;
  HDESK hDesktop;
  LPWSTR pszDesktopName;
};
using PWLX_DESKTOP = WLX_DESKTOP*;

// Records that only terminal sessions and console switching fill in; a GINA
// passes them through.
struct WLX_CLIENT_CREDENTIALS_INFO_V1_0;
struct WLX_CLIENT_CREDENTIALS_INFO_V2_0;
struct WLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0;
struct WLX_TERMINAL_SERVICES_DATA;
using PWLX_CLIENT_CREDENTIALS_INFO_V1_0 = WLX_CLIENT_CREDENTIALS_INFO_V1_0*;
using PWLX_CLIENT_CREDENTIALS_INFO_V2_0 = WLX_CLIENT_CREDENTIALS_INFO_V2_0*;
using PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 = WLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0*;
using PWLX_TERMINAL_SERVICES_DATA = WLX_TERMINAL_SERVICES_DATA*;

// The 21 functions of a GINA library, each exported under the name after
// PFN_ (WlxNegotiate, ...), in the order a GINA wrapper keeps them.
using PFN_WlxActivateUserShell = BOOL (*)(LPVOID context, LPWSTR desktopName, LPWSTR mprLogonScript,
                                          LPVOID environment);
using PFN_WlxDisplayLockedNotice = void (*)(LPVOID context);
using PFN_WlxDisplaySASNotice = void (*)(LPVOID context);
using PFN_WlxDisplayStatusMessage = BOOL (*)(LPVOID context, HDESK desktop, DWORD options,
                                             LPWSTR title, LPWSTR message);
using PFN_WlxGetStatusMessage = BOOL (*)(LPVOID context, DWORD* options, LPWSTR message,
                                         DWORD bufferSize);
// Receives Winlogon's dispatch table (a WLX_DISPATCH_VERSION_1_4 here) and
// answers the GINA's context through `context`.
using PFN_WlxInitialize = BOOL (*)(LPWSTR windowStation, HANDLE wlx, LPVOID reserved,
                                   LPVOID winlogonFunctions, LPVOID* context);
using PFN_WlxIsLockOk = BOOL (*)(LPVOID context);
using PFN_WlxIsLogoffOk = BOOL (*)(LPVOID context);
using PFN_WlxLoggedOnSAS = int (*)(LPVOID context, DWORD sasType, LPVOID reserved);
// A WLX_SAS_ACTION_ value; on WLX_SAS_ACTION_LOGON `token` holds the
// logged-on user's token.
using PFN_WlxLoggedOutSAS = int (*)(LPVOID context, DWORD sasType, PLUID authenticationId,
                                    PSID logonSid, DWORD* options, HANDLE* token,
                                    PWLX_MPR_NOTIFY_INFO mprNotifyInfo, LPVOID* profile);
using PFN_WlxLogoff = void (*)(LPVOID context);
using PFN_WlxNegotiate = BOOL (*)(DWORD winlogonVersion, DWORD* dllVersion);
using PFN_WlxNetworkProviderLoad = BOOL (*)(LPVOID context, PWLX_MPR_NOTIFY_INFO mprNotifyInfo);
using PFN_WlxRemoveStatusMessage = BOOL (*)(LPVOID context);
using PFN_WlxScreenSaverNotify = BOOL (*)(LPVOID context, BOOL* secure);
using PFN_WlxShutdown = void (*)(LPVOID context, DWORD shutdownType);
using PFN_WlxStartApplication = BOOL (*)(LPVOID context, LPWSTR desktopName, LPVOID environment,
                                         LPWSTR commandLine);
using PFN_WlxWkstaLockedSAS = int (*)(LPVOID context, DWORD sasType);
using PFN_WlxGetConsoleSwitchCredentials = BOOL (*)(LPVOID context, LPVOID credentialInfo);
using PFN_WlxReconnectNotify = void (*)(LPVOID context);
using PFN_WlxDisconnectNotify = void (*)(LPVOID context);

// Winlogon's functions for its GINA, version 1.4: 27 entries in this order.
// The five without a Winlogon handle (WlxQueryClientCredentials,
// WlxQueryInetConnectorCredentials, WlxDisconnect,
// WlxQueryConsoleSwitchCredentials, WlxQueryTsLogonCredentials) act on the
// current session.
struct WLX_DISPATCH_VERSION_1_4 {
  void (*WlxUseCtrlAltDel)(HANDLE wlx);
  void (*WlxSetContextPointer)(HANDLE wlx, LPVOID context);
  void (*WlxSasNotify)(HANDLE wlx, DWORD sasType);
  BOOL (*WlxSetTimeout)(HANDLE wlx, DWORD timeout);
  int (*WlxAssignShellProtection)(HANDLE wlx, HANDLE token, HANDLE process, HANDLE thread);
  int (*WlxMessageBox)(HANDLE wlx, HWND owner, LPWSTR text, LPWSTR title, UINT style);
  int (*WlxDialogBox)(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner,
                      DLGPROC procedure);
  int (*WlxDialogBoxParam)(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner,
                           DLGPROC procedure, LPARAM initParam);
  int (*WlxDialogBoxIndirect)(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate,
                              HWND owner, DLGPROC procedure);
  int (*WlxDialogBoxIndirectParam)(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate,
                                   HWND owner, DLGPROC procedure, LPARAM initParam);
  int (*WlxSwitchDesktopToUser)(HANDLE wlx);
  int (*WlxSwitchDesktopToWinlogon)(HANDLE wlx);
  int (*WlxChangePasswordNotify)(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo);
  BOOL (*WlxGetSourceDesktop)(HANDLE wlx, PWLX_DESKTOP* desktop);
  BOOL (*WlxSetReturnDesktop)(HANDLE wlx, PWLX_DESKTOP desktop);
  BOOL (*WlxCreateUserDesktop)(HANDLE wlx, HANDLE token, DWORD flags, LPWSTR desktopName,
                               PWLX_DESKTOP* desktop);
  int (*WlxChangePasswordNotifyEx)(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo,
                                   LPWSTR providerName, LPVOID reserved);
  BOOL (*WlxCloseUserDesktop)(HANDLE wlx, PWLX_DESKTOP desktop, HANDLE token);
  BOOL (*WlxSetOption)(HANDLE wlx, DWORD option, ULONG_PTR value, ULONG_PTR* oldValue);
  BOOL (*WlxGetOption)(HANDLE wlx, DWORD option, ULONG_PTR* value);
  void (*WlxWin31Migrate)(HANDLE wlx);
  BOOL (*WlxQueryClientCredentials)(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials);
  BOOL (*WlxQueryInetConnectorCredentials)(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials);
  BOOL (*WlxDisconnect)();
  DWORD (*WlxQueryTerminalServicesData)(HANDLE wlx, PWLX_TERMINAL_SERVICES_DATA data,
                                        WCHAR* userName, WCHAR* domain);
  DWORD (*WlxQueryConsoleSwitchCredentials)(PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 credentials);
  BOOL (*WlxQueryTsLogonCredentials)(PWLX_CLIENT_CREDENTIALS_INFO_V2_0 credentials);
};
using PWLX_DISPATCH_VERSION_1_4 = WLX_DISPATCH_VERSION_1_4*;

static_assert(WLX_SAS_ACTION_LOGON == 1, "a successful logon is 1");
static_assert(sizeof(WLX_DISPATCH_VERSION_1_4) == 27 * sizeof(void (*)()),
              "the table of version 1.4 has 27 functions and nothing else");
static_assert(offsetof(WLX_DISPATCH_VERSION_1_4, WlxUseCtrlAltDel) == 0 &&
                  offsetof(WLX_DISPATCH_VERSION_1_4, WlxDialogBoxParam) ==
                      7 * sizeof(void (*)()) &&
                  offsetof(WLX_DISPATCH_VERSION_1_4, WlxDisconnect) == 23 * sizeof(void (*)()) &&
                  offsetof(WLX_DISPATCH_VERSION_1_4, WlxQueryTsLogonCredentials) ==
                      26 * sizeof(void (*)()),
              "the functions keep Winlogon's order");
