// What stands between msgina and Winlogon's dispatch table: one object per
// Winlogon handle whose 27 operations, in the table's order, forward to
// Winlogon unless a derived class takes one over. msgina is handed the
// substitute table (gina/SubstituteDispatchTable.h), whose functions find
// the object through the handle map here.
#pragma once

#include "platform/WinWlx.h"

namespace zandrel {

class WinLogonDTInterceptor {
 public:
  WinLogonDTInterceptor(HANDLE wlx, const WLX_DISPATCH_VERSION_1_4* winlogon)
      : wlx_(wlx), winlogon_(winlogon) {}
  // Leaves the handle map alone: registration follows msgina's answer to
  // WlxInitialize, not the object's life.
  virtual ~WinLogonDTInterceptor() = default;
  WinLogonDTInterceptor(const WinLogonDTInterceptor&) = delete;
  WinLogonDTInterceptor& operator=(const WinLogonDTInterceptor&) = delete;

  // A non-null interceptor is entered under `wlx`, replacing an earlier
  // one; null removes the entry, when there is one. Any thread.
  static void Register(HANDLE wlx, WinLogonDTInterceptor* interceptor);
  // The interceptor of `wlx`; null asks for the smallest handle's. None
  // logs "WinLogon interceptor not found" and throws ObjectNotFoundException
  // ("Exception::FileNotFound", NotFoundObject "WinLogonHandle::<decimal>").
  static WinLogonDTInterceptor* get_InterceptorPtr(HANDLE wlx);

  HANDLE Handle() const noexcept { return wlx_; }

  virtual void WlxUseCtrlAltDel();
  virtual void WlxSetContextPointer(LPVOID context);
  virtual void WlxSasNotify(DWORD sasType);
  virtual BOOL WlxSetTimeout(DWORD timeout);
  virtual int WlxAssignShellProtection(HANDLE token, HANDLE process, HANDLE thread);
  virtual int WlxMessageBox(HWND owner, LPWSTR text, LPWSTR title, UINT style);
  virtual int WlxDialogBox(HANDLE instance, LPWSTR templateName, HWND owner, DLGPROC procedure);
  virtual int WlxDialogBoxParam(HANDLE instance, LPWSTR templateName, HWND owner, DLGPROC procedure,
                                LPARAM initParam);
  virtual int WlxDialogBoxIndirect(HANDLE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                   DLGPROC procedure);
  virtual int WlxDialogBoxIndirectParam(HANDLE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                        DLGPROC procedure, LPARAM initParam);
  virtual int WlxSwitchDesktopToUser();
  virtual int WlxSwitchDesktopToWinlogon();
  virtual int WlxChangePasswordNotify(PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo);
  virtual BOOL WlxGetSourceDesktop(PWLX_DESKTOP* desktop);
  virtual BOOL WlxSetReturnDesktop(PWLX_DESKTOP desktop);
  virtual BOOL WlxCreateUserDesktop(HANDLE token, DWORD flags, LPWSTR desktopName,
                                    PWLX_DESKTOP* desktop);
  virtual int WlxChangePasswordNotifyEx(PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo,
                                        LPWSTR providerName, LPVOID reserved);
  virtual BOOL WlxCloseUserDesktop(PWLX_DESKTOP desktop, HANDLE token);
  virtual BOOL WlxSetOption(DWORD option, ULONG_PTR value, ULONG_PTR* oldValue);
  virtual BOOL WlxGetOption(DWORD option, ULONG_PTR* value);
  virtual void WlxWin31Migrate();
  virtual BOOL WlxQueryClientCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials);
  virtual BOOL WlxQueryInetConnectorCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials);
  virtual BOOL WlxDisconnect();
  virtual DWORD WlxQueryTerminalServicesData(PWLX_TERMINAL_SERVICES_DATA data, WCHAR* userName,
                                             WCHAR* domain);
  virtual DWORD WlxQueryConsoleSwitchCredentials(
      PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 credentials);
  virtual BOOL WlxQueryTsLogonCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V2_0 credentials);

 protected:
  const WLX_DISPATCH_VERSION_1_4& Winlogon() const noexcept { return *winlogon_; }

 private:
  const HANDLE wlx_;
  const WLX_DISPATCH_VERSION_1_4* const winlogon_;
};

}  // namespace zandrel
