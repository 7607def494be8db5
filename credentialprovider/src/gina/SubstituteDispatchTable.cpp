/*
 * Turns C calls made through a Winlogon dispatch table into virtual calls on a
 * WinLogonDTInterceptor. Each table function packs its arguments into a lambda and gives it to
 * Pass or PassVoid, which look up the object by handle and run the lambda on it. An exception from
 * the lookup or the operation ends there as a logged report. The table itself is constant; what
 * decides where a call goes is the handle map behind get_InterceptorPtr.
 */
#include "gina/SubstituteDispatchTable.h"

#include "gina/WinLogonDTInterceptor.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

namespace {

// A dialog's own result may well be 0, so the four dialog functions answer -1, which the Win32
// dialog functions also use for failure.
constexpr int kDialogFailure = -1;

// Calls `operation` on the interceptor of `wlx`; a failure is logged under
// `function` and answered with `failure`.
template <typename Result, typename Operation>
Result Pass(const char* function, HANDLE wlx, Result failure, Operation operation) noexcept {
  try {
    // The lookup stands inside the try because it throws when no interceptor is registered for the
    // handle. It does not yield null, as Register erases an entry instead of storing a null one,
    // so the dereference needs no check.
    return operation(*WinLogonDTInterceptor::get_InterceptorPtr(wlx));
  } catch (...) {
    ReportCaughtException(SourceSite{__FILE__, __LINE__, function});
    return failure;
  }
}

// Separate from Pass because a void function has no failure value: after a failure msgina simply
// gets control back, with only the log to tell.
template <typename Operation>
void PassVoid(const char* function, HANDLE wlx, Operation operation) noexcept {
  try {
    operation(*WinLogonDTInterceptor::get_InterceptorPtr(wlx));
  } catch (...) {
    ReportCaughtException(SourceSite{__FILE__, __LINE__, function});
  }
}

// The five functions without a handle act for the interceptor of the
// smallest registered handle, which the null handle asks for.
HANDLE const kSmallestHandle = nullptr;

using Interceptor = WinLogonDTInterceptor;

void UseCtrlAltDel(HANDLE wlx) {
  PassVoid("WlxUseCtrlAltDel", wlx, [](Interceptor& i) { i.WlxUseCtrlAltDel(); });
}
void SetContextPointer(HANDLE wlx, LPVOID context) {
  // The lambdas capture by value, but a captured pointer still refers to the caller's memory. That
  // is enough, since the operation runs before Pass or PassVoid returns.
  PassVoid("WlxSetContextPointer", wlx, [=](Interceptor& i) { i.WlxSetContextPointer(context); });
}
void SasNotify(HANDLE wlx, DWORD sasType) {
  PassVoid("WlxSasNotify", wlx, [=](Interceptor& i) { i.WlxSasNotify(sasType); });
}
BOOL SetTimeout(HANDLE wlx, DWORD timeout) {
  // Result is deduced from the failure argument alone: FALSE is an int, the same type as BOOL, so
  // the answer comes back unconverted.
  return Pass("WlxSetTimeout", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxSetTimeout(timeout); });
}
int AssignShellProtection(HANDLE wlx, HANDLE token, HANDLE process, HANDLE thread) {
  return Pass("WlxAssignShellProtection", wlx, 0,
              [=](Interceptor& i) { return i.WlxAssignShellProtection(token, process, thread); });
}
int MessageBoxCall(HANDLE wlx, HWND owner, LPWSTR text, LPWSTR title, UINT style) {
  return Pass("WlxMessageBox", wlx, 0,
              [=](Interceptor& i) { return i.WlxMessageBox(owner, text, title, style); });
}
int DialogBoxCall(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner, DLGPROC procedure) {
  return Pass("WlxDialogBox", wlx, kDialogFailure, [=](Interceptor& i) {
    return i.WlxDialogBox(instance, templateName, owner, procedure);
  });
}
int DialogBoxParamCall(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner,
                       DLGPROC procedure, LPARAM initParam) {
  // The virtual call lands in GlimraDTInterceptor's override when that is the registered object,
  // which is how msgina's logon and unlock dialogs get the module's procedures. The other three
  // dialog functions have no override there.
  return Pass("WlxDialogBoxParam", wlx, kDialogFailure, [=](Interceptor& i) {
    return i.WlxDialogBoxParam(instance, templateName, owner, procedure, initParam);
  });
}
int DialogBoxIndirectCall(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                          DLGPROC procedure) {
  return Pass("WlxDialogBoxIndirect", wlx, kDialogFailure, [=](Interceptor& i) {
    return i.WlxDialogBoxIndirect(instance, dialogTemplate, owner, procedure);
  });
}
int DialogBoxIndirectParamCall(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate,
                               HWND owner, DLGPROC procedure, LPARAM initParam) {
  return Pass("WlxDialogBoxIndirectParam", wlx, kDialogFailure, [=](Interceptor& i) {
    return i.WlxDialogBoxIndirectParam(instance, dialogTemplate, owner, procedure, initParam);
  });
}
int SwitchDesktopToUser(HANDLE wlx) {
  return Pass("WlxSwitchDesktopToUser", wlx, 0,
              [](Interceptor& i) { return i.WlxSwitchDesktopToUser(); });
}
int SwitchDesktopToWinlogon(HANDLE wlx) {
  return Pass("WlxSwitchDesktopToWinlogon", wlx, 0,
              [](Interceptor& i) { return i.WlxSwitchDesktopToWinlogon(); });
}
int ChangePasswordNotify(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo) {
  return Pass("WlxChangePasswordNotify", wlx, 0,
              [=](Interceptor& i) { return i.WlxChangePasswordNotify(mprInfo, changeInfo); });
}
BOOL GetSourceDesktop(HANDLE wlx, PWLX_DESKTOP* desktop) {
  return Pass("WlxGetSourceDesktop", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxGetSourceDesktop(desktop); });
}
BOOL SetReturnDesktop(HANDLE wlx, PWLX_DESKTOP desktop) {
  return Pass("WlxSetReturnDesktop", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxSetReturnDesktop(desktop); });
}
BOOL CreateUserDesktop(HANDLE wlx, HANDLE token, DWORD flags, LPWSTR desktopName,
                       PWLX_DESKTOP* desktop) {
  return Pass("WlxCreateUserDesktop", wlx, FALSE, [=](Interceptor& i) {
    return i.WlxCreateUserDesktop(token, flags, desktopName, desktop);
  });
}
int ChangePasswordNotifyEx(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo,
                           LPWSTR providerName, LPVOID reserved) {
  return Pass("WlxChangePasswordNotifyEx", wlx, 0, [=](Interceptor& i) {
    return i.WlxChangePasswordNotifyEx(mprInfo, changeInfo, providerName, reserved);
  });
}
BOOL CloseUserDesktop(HANDLE wlx, PWLX_DESKTOP desktop, HANDLE token) {
  return Pass("WlxCloseUserDesktop", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxCloseUserDesktop(desktop, token); });
}
BOOL SetOption(HANDLE wlx, DWORD option, ULONG_PTR value, ULONG_PTR* oldValue) {
  return Pass("WlxSetOption", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxSetOption(option, value, oldValue); });
}
BOOL GetOption(HANDLE wlx, DWORD option, ULONG_PTR* value) {
  return Pass("WlxGetOption", wlx, FALSE,
              [=](Interceptor& i) { return i.WlxGetOption(option, value); });
}
void Win31Migrate(HANDLE wlx) {
  PassVoid("WlxWin31Migrate", wlx, [](Interceptor& i) { i.WlxWin31Migrate(); });
}
BOOL QueryClientCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  // No handle comes with this call, so the null one is passed and the lookup takes the first map
  // entry: with 0x20 and 0x30 registered, the interceptor of 0x20 gets it.
  return Pass("WlxQueryClientCredentials", kSmallestHandle, FALSE,
              [=](Interceptor& i) { return i.WlxQueryClientCredentials(credentials); });
}
BOOL QueryInetConnectorCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  return Pass("WlxQueryInetConnectorCredentials", kSmallestHandle, FALSE,
              [=](Interceptor& i) { return i.WlxQueryInetConnectorCredentials(credentials); });
}
BOOL Disconnect() {
  return Pass("WlxDisconnect", kSmallestHandle, FALSE,
              [](Interceptor& i) { return i.WlxDisconnect(); });
}
DWORD QueryTerminalServicesData(HANDLE wlx, PWLX_TERMINAL_SERVICES_DATA data, WCHAR* userName,
                                WCHAR* domain) {
  // The type of the zero matters: a plain 0 would make Result an int, and a DWORD answer above
  // 0x7FFFFFFF would pass through a signed type on its way back.
  return Pass("WlxQueryTerminalServicesData", wlx, DWORD{0}, [=](Interceptor& i) {
    return i.WlxQueryTerminalServicesData(data, userName, domain);
  });
}
DWORD QueryConsoleSwitchCredentials(PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 credentials) {
  return Pass("WlxQueryConsoleSwitchCredentials", kSmallestHandle, DWORD{0},
              [=](Interceptor& i) { return i.WlxQueryConsoleSwitchCredentials(credentials); });
}
BOOL QueryTsLogonCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V2_0 credentials) {
  return Pass("WlxQueryTsLogonCredentials", kSmallestHandle, FALSE,
              [=](Interceptor& i) { return i.WlxQueryTsLogonCredentials(credentials); });
}

// Entries are matched to the structure's members by position. The compiler rejects a swap of
// functions with different signatures, but not one of SwitchDesktopToUser and
// SwitchDesktopToWinlogon, or of UseCtrlAltDel and Win31Migrate, which have the same type. Being
// constexpr, the table is ready before any dynamic initialisation runs.
constexpr WLX_DISPATCH_VERSION_1_4 kSubstituteTable{
    UseCtrlAltDel,
    SetContextPointer,
    SasNotify,
    SetTimeout,
    AssignShellProtection,
    MessageBoxCall,
    DialogBoxCall,
    DialogBoxParamCall,
    DialogBoxIndirectCall,
    DialogBoxIndirectParamCall,
    SwitchDesktopToUser,
    SwitchDesktopToWinlogon,
    ChangePasswordNotify,
    GetSourceDesktop,
    SetReturnDesktop,
    CreateUserDesktop,
    ChangePasswordNotifyEx,
    CloseUserDesktop,
    SetOption,
    GetOption,
    Win31Migrate,
    QueryClientCredentials,
    QueryInetConnectorCredentials,
    Disconnect,
    QueryTerminalServicesData,
    QueryConsoleSwitchCredentials,
    QueryTsLogonCredentials,
};

}  // namespace

// The reference is to static storage, so a pointer to the table stays valid for as long as the
// module is loaded.
const WLX_DISPATCH_VERSION_1_4& SubstituteDispatchTable() { return kSubstituteTable; }

}  // namespace zandrel
