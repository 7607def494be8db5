/*
 * Keeps the process-wide map from Winlogon handles to interceptors and supplies an interceptor's
 * default behaviour, which is to hand each call on to Winlogon's own table. Register fills and
 * clears the map; get_InterceptorPtr reads it for the substitute table's functions. Each
 * forwarding method adds the object's own handle where the table function takes one and returns
 * Winlogon's answer unchanged. An object has to be registered before msgina's calls can reach it,
 * and taken out of the map before it is destroyed.
 */
#include "gina/WinLogonDTInterceptor.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

constexpr char kGetInterceptor[] = "zandrel::WinLogonDTInterceptor::get_InterceptorPtr";

// Winlogon may call from several threads: the map is read and written
// under its own lock.
struct HandleMap {
  std::mutex mutex;
  // Keyed by the handle's numeric value, so begin() is the smallest handle. The pointers are not
  // owned: destroying an interceptor does not remove its entry.
  std::map<std::uintptr_t, WinLogonDTInterceptor*> interceptors;
};

// Made when the module is loaded, so that it outlives the application
// object, whose exit lets the interceptors go.
HandleMap handleMap;

HandleMap& Handles() { return handleMap; }

// One integer form serves both the map's order and the decimal number in the error text.
std::uintptr_t Key(HANDLE wlx) { return reinterpret_cast<std::uintptr_t>(wlx); }

}  // namespace

void WinLogonDTInterceptor::Register(HANDLE wlx, WinLogonDTInterceptor* interceptor) {
  HandleMap& handles = Handles();
  std::lock_guard lock(handles.mutex);
  if (interceptor != nullptr) {
    handles.interceptors[Key(wlx)] = interceptor;
  } else {
    // Erasing instead of storing null keeps each stored pointer non-null, which the substitute
    // table's functions rely on when they dereference the lookup's result. Erasing an absent key
    // does nothing.
    handles.interceptors.erase(Key(wlx));
  }
}

WinLogonDTInterceptor* WinLogonDTInterceptor::get_InterceptorPtr(HANDLE wlx) {
  {
    HandleMap& handles = Handles();
    // The inner block lets the lock go before a failure is logged and thrown. The lock covers the
    // lookup only, so the object must outlive the caller's use of the returned pointer.
    std::lock_guard lock(handles.mutex);
    // A null handle takes the first entry: with 0x1A4 and 0x200 registered, that is the one of
    // 0x1A4. In an empty map begin() equals end(), so the null handle then fails like an unknown
    // one.
    const auto found =
        wlx == nullptr ? handles.interceptors.begin() : handles.interceptors.find(Key(wlx));
    if (found != handles.interceptors.end()) return found->second;
  }
  LogSiteText(SourceSite{__FILE__, __LINE__, kGetInterceptor}, "WinLogon interceptor not found");
  // For an unknown handle 0x1A4 the text ends in 420; for a null handle with nothing registered it
  // ends in 0.
  ZANDREL_THROW(kGetInterceptor,
                ObjectNotFoundException(texts::kFileNotFound,
                                        L"WinLogonHandle::" + std::to_wstring(Key(wlx))));
}

// The handle is the constructor's, not an argument: a call that found this object through the null
// handle still reaches Winlogon with the object's own.
void WinLogonDTInterceptor::WlxUseCtrlAltDel() { Winlogon().WlxUseCtrlAltDel(wlx_); }

void WinLogonDTInterceptor::WlxSetContextPointer(LPVOID context) {
  Winlogon().WlxSetContextPointer(wlx_, context);
}

void WinLogonDTInterceptor::WlxSasNotify(DWORD sasType) { Winlogon().WlxSasNotify(wlx_, sasType); }

BOOL WinLogonDTInterceptor::WlxSetTimeout(DWORD timeout) {
  return Winlogon().WlxSetTimeout(wlx_, timeout);
}

int WinLogonDTInterceptor::WlxAssignShellProtection(HANDLE token, HANDLE process, HANDLE thread) {
  return Winlogon().WlxAssignShellProtection(wlx_, token, process, thread);
}

int WinLogonDTInterceptor::WlxMessageBox(HWND owner, LPWSTR text, LPWSTR title, UINT style) {
  return Winlogon().WlxMessageBox(wlx_, owner, text, title, style);
}

int WinLogonDTInterceptor::WlxDialogBox(HANDLE instance, LPWSTR templateName, HWND owner,
                                        DLGPROC procedure) {
  // Goes straight to Winlogon's WlxDialogBox and not through WlxDialogBoxParam, so a derived class
  // that overrides only the latter does not see these dialogs.
  return Winlogon().WlxDialogBox(wlx_, instance, templateName, owner, procedure);
}

int WinLogonDTInterceptor::WlxDialogBoxParam(HANDLE instance, LPWSTR templateName, HWND owner,
                                             DLGPROC procedure, LPARAM initParam) {
  return Winlogon().WlxDialogBoxParam(wlx_, instance, templateName, owner, procedure, initParam);
}

int WinLogonDTInterceptor::WlxDialogBoxIndirect(HANDLE instance, LPCDLGTEMPLATEW dialogTemplate,
                                                HWND owner, DLGPROC procedure) {
  return Winlogon().WlxDialogBoxIndirect(wlx_, instance, dialogTemplate, owner, procedure);
}

int WinLogonDTInterceptor::WlxDialogBoxIndirectParam(HANDLE instance,
                                                     LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                                     DLGPROC procedure, LPARAM initParam) {
  return Winlogon().WlxDialogBoxIndirectParam(wlx_, instance, dialogTemplate, owner, procedure,
                                              initParam);
}

int WinLogonDTInterceptor::WlxSwitchDesktopToUser() {
  return Winlogon().WlxSwitchDesktopToUser(wlx_);
}

int WinLogonDTInterceptor::WlxSwitchDesktopToWinlogon() {
  return Winlogon().WlxSwitchDesktopToWinlogon(wlx_);
}

int WinLogonDTInterceptor::WlxChangePasswordNotify(PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo) {
  return Winlogon().WlxChangePasswordNotify(wlx_, mprInfo, changeInfo);
}

BOOL WinLogonDTInterceptor::WlxGetSourceDesktop(PWLX_DESKTOP* desktop) {
  return Winlogon().WlxGetSourceDesktop(wlx_, desktop);
}

BOOL WinLogonDTInterceptor::WlxSetReturnDesktop(PWLX_DESKTOP desktop) {
  return Winlogon().WlxSetReturnDesktop(wlx_, desktop);
}

BOOL WinLogonDTInterceptor::WlxCreateUserDesktop(HANDLE token, DWORD flags, LPWSTR desktopName,
                                                 PWLX_DESKTOP* desktop) {
  return Winlogon().WlxCreateUserDesktop(wlx_, token, flags, desktopName, desktop);
}

int WinLogonDTInterceptor::WlxChangePasswordNotifyEx(PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo,
                                                     LPWSTR providerName, LPVOID reserved) {
  return Winlogon().WlxChangePasswordNotifyEx(wlx_, mprInfo, changeInfo, providerName, reserved);
}

BOOL WinLogonDTInterceptor::WlxCloseUserDesktop(PWLX_DESKTOP desktop, HANDLE token) {
  return Winlogon().WlxCloseUserDesktop(wlx_, desktop, token);
}

BOOL WinLogonDTInterceptor::WlxSetOption(DWORD option, ULONG_PTR value, ULONG_PTR* oldValue) {
  return Winlogon().WlxSetOption(wlx_, option, value, oldValue);
}

BOOL WinLogonDTInterceptor::WlxGetOption(DWORD option, ULONG_PTR* value) {
  return Winlogon().WlxGetOption(wlx_, option, value);
}

void WinLogonDTInterceptor::WlxWin31Migrate() { Winlogon().WlxWin31Migrate(wlx_); }

BOOL WinLogonDTInterceptor::WlxQueryClientCredentials(
    PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  // The table function takes no handle, so wlx_ is left out. Which object was picked matters here
  // only through its winlogon_ pointer and any override.
  return Winlogon().WlxQueryClientCredentials(credentials);
}

BOOL WinLogonDTInterceptor::WlxQueryInetConnectorCredentials(
    PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  return Winlogon().WlxQueryInetConnectorCredentials(credentials);
}

BOOL WinLogonDTInterceptor::WlxDisconnect() { return Winlogon().WlxDisconnect(); }

DWORD WinLogonDTInterceptor::WlxQueryTerminalServicesData(PWLX_TERMINAL_SERVICES_DATA data,
                                                          WCHAR* userName, WCHAR* domain) {
  // Unlike its neighbours WlxDisconnect and WlxQueryConsoleSwitchCredentials, this table function
  // takes the Winlogon handle, so wlx_ has to be passed.
  return Winlogon().WlxQueryTerminalServicesData(wlx_, data, userName, domain);
}

DWORD WinLogonDTInterceptor::WlxQueryConsoleSwitchCredentials(
    PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 credentials) {
  return Winlogon().WlxQueryConsoleSwitchCredentials(credentials);
}

BOOL WinLogonDTInterceptor::WlxQueryTsLogonCredentials(
    PWLX_CLIENT_CREDENTIALS_INFO_V2_0 credentials) {
  return Winlogon().WlxQueryTsLogonCredentials(credentials);
}

}  // namespace zandrel
