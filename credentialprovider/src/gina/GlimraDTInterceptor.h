// The interceptor the module puts between msgina and Winlogon. It hooks
// msgina's logon (1500) and unlock (1950) dialogs as Winlogon shows them,
// starts the UI thread (and on the logon dialog the XP wrap thread) from
// them, keeps the XP wrap window over the logon dialog, and, as the
// controller's logon provider, types recognised credentials into the
// dialog and presses OK.
//
// Threads: the dialog messages come on Winlogon's dialog thread,
// OnLogonCredentials on the UI thread. The interceptor's lock guards the
// stored credentials; it is never held together with the controller's lock.
#pragma once

#include <atomic>

#include "controller/IGlimraLogonProvider.h"
#include "gina/WinLogonDTInterceptor.h"
#include "unmanaged/accounts/WinAccount.h"
#include "unmanaged/kernel/WinCriticalSection.h"

namespace zandrel {

// Posted to the hooked dialog when credentials are stored.
inline constexpr UINT kCredentialsArrivedMessage = 0x8406;
// Posted to the XP wrap window: the dialog's geometry is settled; it moved.
inline constexpr UINT kWrapGeometryMessage = 0x8407;
inline constexpr UINT kWrapActivatedMessage = 0x840A;
// The logon dialog's timer and its period.
inline constexpr UINT_PTR kLogonDialogTimer = 0x8413;
inline constexpr UINT kLogonDialogTimerMs = 300;

class GlimraDTInterceptor final : public WinLogonDTInterceptor, public IGlimraLogonProvider {
 public:
  GlimraDTInterceptor(HANDLE wlx, const WLX_DISPATCH_VERSION_1_4* winlogon)
      : WinLogonDTInterceptor(wlx, winlogon) {}
  ~GlimraDTInterceptor() override;

  // Integer templates 1500 and 1950 run with the module's procedure in
  // front of msgina's; anything else goes to Winlogon unchanged.
  int WlxDialogBoxParam(HANDLE instance, LPWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) override;

  void OnLogonCredentials(LogonCredentials credentials) override;

  // What the hooked dialogs' procedures do after msgina's procedure.
  void OnLogonDialogMessage(HWND dialog, UINT message, WPARAM wParam);
  void OnUnlockDialogMessage(HWND dialog, UINT message);

  void SetLastLoggedOnToken(HANDLE token) noexcept { lastLoggedOnToken_ = token; }
  // The account of the last logon's token; empty (and logged) without one.
  WinAccount GetLastLoggedOnAccount() const;

  void AutoLogon();
  void AutoUnlock();
  // Tells the XP wrap window where the logon dialog and its user-name field
  // are now.
  void UpdateWrapGeometry();

 private:
  struct DialogControls {
    int user;
    int domain;
    int password;
  };

  void AutoFill(const DialogControls& controls, const char* function);
  void OnLogonDialogTimer(HWND dialog);
  // Wipes the password and drops the account: the delivery is used.
  void ForgetCredentials();
  // The hooked dialog is gone: a delivery it did not type goes with it.
  void OnDialogEnd();

  std::atomic<HANDLE> lastLoggedOnToken_{nullptr};
  // Cleared as the dialog goes, so that a late delivery posts nothing to a
  // dead or reused window. Cleared under lock_, so that no delivery is kept
  // once it is null.
  std::atomic<HWND> dialog_{nullptr};
  // Under lock_; held only while a dialog shows.
  LogonCredentials credentials_;
  WinCriticalSection lock_;
  // The logon dialog's thread only.
  UINT_PTR timer_ = 0;
};

}  // namespace zandrel
