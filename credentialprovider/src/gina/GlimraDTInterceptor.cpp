/*
 * Slips the module's own logon into msgina's logon and unlock dialogs. WlxDialogBoxParam swaps in
 * hook procedures, whose messages reach OnLogonDialogMessage and OnUnlockDialogMessage; these
 * start the UI thread and make this object the controller's logon provider. Credentials then
 * arrive in OnLogonCredentials, are kept under the lock, and a posted message has the dialog type
 * them in and press OK. The end of the dialog clears its handle and any credentials not yet used.
 */
#include "gina/GlimraDTInterceptor.h"

#include "app/ModuleController.h"
#include "credentialprovider/LogonProviders.h"
#include "gina/MsginaDialogHooks.h"
#include "platform/WinError.h"
#include "platform/WinResources.h"
#include "unmanaged/accounts/WinCOMInitializer.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/security/WinSID.h"
#include "unmanaged/security/WinTokenInformation.h"

namespace zandrel {

namespace {

constexpr WORD kLogonTemplate = 1500;
constexpr WORD kUnlockTemplate = 1950;
constexpr int kLogonUserName = 1502;

constexpr char kAutoLogon[] = "GlimraDTInterceptor::AutoLogon";
constexpr char kAutoUnlock[] = "GlimraDTInterceptor::AutoUnlock";
constexpr char kGetLastLoggedOnAccount[] = "GlimraDTInterceptor::GetLastLoggedOnAccount";

// The XP logon-dialog state, the controller's UI loop state.
constexpr std::int32_t kDialogShown = 0;
// Set by the first timer tick after the dialog is shown, once the UI and wrap threads have been
// started.
constexpr std::int32_t kThreadsStarted = 1;
// Set by the second tick, which also stops the timer; the next WM_INITDIALOG goes back to
// kDialogShown.
constexpr std::int32_t kGeometrySettled = 2;

void SetItemText(HWND dialog, int id, const std::wstring& text, const char* function) {
  if (!SetDlgItemTextW(dialog, id, text.c_str())) {
    ZANDREL_THROW_WINAPI(function, GetLastError(), "SetDlgItemText");
  }
}

// If the window is null or gone, GetWindowRect leaves the rectangle untouched and the result is
// all zeros.
RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace

// The hooks were given this object's address, so they are released before its members are
// destroyed.
GlimraDTInterceptor::~GlimraDTInterceptor() {
  UnhookInterceptor(this);
  // The controller outlives the interceptors; it must not keep a provider
  // that is gone.
  ModuleController& controller = TheController();
  // Only its own registration is withdrawn; a provider set by someone else in the meantime stays.
  if (controller.GetLogonProvider() == this) {
    controller.SetLogonProvider(&GlimraLogonProviderNull::Instance());
  }
}

int GlimraDTInterceptor::WlxDialogBoxParam(HANDLE instance, LPWSTR templateName, HWND owner,
                                           DLGPROC procedure, LPARAM initParam) {
  // A template is named either by a string or by a number stored in the pointer itself. A pointer
  // value of 1500 becomes the number 1500 and selects the logon hook; string names and other
  // numbers go on with msgina's own procedure.
  if (IS_INTRESOURCE(templateName)) {
    const auto number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(templateName));
    if (number == kLogonTemplate) {
      // The hook must receive msgina's procedure before the next line overwrites the variable, or
      // the original would be lost.
      HookLogonDialog(procedure, this);
      procedure = INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLoggedOffSAS;
    } else if (number == kUnlockTemplate) {
      HookUnlockDialog(procedure, this);
      procedure = INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLockedSAS;
    }
  }
  return WinLogonDTInterceptor::WlxDialogBoxParam(instance, templateName, owner, procedure,
                                                  initParam);
}

void GlimraDTInterceptor::OnLogonCredentials(LogonCredentials credentials) {
  ScopedLock guard(lock_);
  // Without a dialog to type it into, the password would only wait in
  // memory; it goes with the argument instead.
  const HWND dialog = dialog_;
  if (dialog == nullptr) return;
  // A delivery that comes before the previous one is typed replaces it. Two messages are then
  // queued: the first types the newer credentials and the second finds nothing left.
  credentials_ = std::move(credentials);
  // Posted and not sent, so this returns and frees the lock without waiting for the dialog, whose
  // AutoFill takes the same lock.
  PostMessageW(dialog, kCredentialsArrivedMessage, 0, 0);
}

// Handle and credentials are cleared under one lock, so a delivery either comes before and is
// forgotten here, or comes after and is dropped for want of a dialog.
void GlimraDTInterceptor::OnDialogEnd() {
  ScopedLock guard(lock_);
  dialog_ = nullptr;
  ForgetCredentials();
}

void GlimraDTInterceptor::OnLogonDialogMessage(HWND dialog, UINT message, WPARAM wParam) {
  ModuleController& controller = TheController();
  switch (message) {
    case WM_INITDIALOG:
      controller.SetUILoopState(kDialogShown);
      dialog_ = dialog;
      if (timer_ != 0) KillTimer(dialog, timer_);
      // Without a callback the ticks arrive as WM_TIMER messages and so come back through this
      // method.
      timer_ = SetTimer(dialog, kLogonDialogTimer, kLogonDialogTimerMs, nullptr);
      break;
    case kCredentialsArrivedMessage:
      AutoLogon();
      break;
    case WM_WINDOWPOSCHANGED:
      UpdateWrapGeometry();
      break;
    case kXPUserNameChangedMessage:
      SetItemText(dialog, kLogonUserName, controller.GetXPUserName(), kLogonHookName);
      break;
    case WM_ACTIVATE:
      // The high word carries the minimised state, so only the low word is compared; losing
      // activation does nothing.
      if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
        HWND wrap = nullptr;
        controller.UpdateXPWrapRecord([&](XPWrapRecord& record) {
          wrap = record.wrapWindow;
          if (wrap == nullptr) return;
          record.msginaDialogRect = WindowRectOf(dialog);
          record.userNameRect = WindowRectOf(GetDlgItem(dialog, kLogonUserName));
        });
        if (wrap != nullptr) PostMessageW(wrap, kWrapActivatedMessage, 0, 0);
      }
      break;
    case WM_TIMER:
      // The dialog may have timers of other numbers; their ticks are ignored here.
      if (timer_ != 0 && wParam == timer_) OnLogonDialogTimer(dialog);
      break;
    // The window's timers go with the window, so the number is only forgotten and not passed to
    // KillTimer.
    case WM_NCDESTROY:
      OnDialogEnd();
      timer_ = 0;
      break;
    default:
      break;
  }
}

// Spreads the start over two ticks. The first starts the threads and moves the state from 0 to 1;
// the second stops the timer, moves it to 2 and sends the geometry. A tick in any other state does
// nothing.
void GlimraDTInterceptor::OnLogonDialogTimer(HWND dialog) {
  ModuleController& controller = TheController();
  if (controller.GetUILoopState() == kDialogShown) {
    WinCOMInitializer::InitializeForThread();
    controller.SetUnlockMode(LogonAppController::kLogonScenario);
    controller.StartUIThread();
    controller.SetLogonProvider(this);
    // Holds msgina's dialog until the wrap window exists (at most 20 polls
    // of 300 ms), so that the next tick finds it to lay over the dialog.
    controller.StartXPWrapThread();
    controller.SetUILoopState(kThreadsStarted);
  } else if (controller.GetUILoopState() == kThreadsStarted) {
    KillTimer(dialog, timer_);
    timer_ = 0;
    controller.SetUILoopState(kGeometrySettled);
    UpdateWrapGeometry();
  }
}

// Unlike the logon dialog this needs no timer or wrap window, so the UI thread starts directly in
// WM_INITDIALOG, after the account to verify has been set.
void GlimraDTInterceptor::OnUnlockDialogMessage(HWND dialog, UINT message) {
  ModuleController& controller = TheController();
  switch (message) {
    case WM_INITDIALOG:
      dialog_ = dialog;
      controller.SetUnlockMode(LogonAppController::kUnlockScenario);
      controller.SetAccountToVerify(GetLastLoggedOnAccount());
      controller.StartUIThread();
      controller.SetLogonProvider(this);
      break;
    case kCredentialsArrivedMessage:
      AutoUnlock();
      break;
    case WM_NCDESTROY:
      OnDialogEnd();
      break;
    default:
      break;
  }
}

// Does nothing while there is no wrap window. Moves of the dialog before that are not lost,
// because the second timer tick calls this again and reads the current rectangles.
void GlimraDTInterceptor::UpdateWrapGeometry() {
  const HWND dialog = dialog_;
  HWND wrap = nullptr;
  TheController().UpdateXPWrapRecord([&](XPWrapRecord& record) {
    wrap = record.wrapWindow;
    if (wrap == nullptr) return;
    record.msginaDialog = dialog;
    record.msginaDialogRect = WindowRectOf(dialog);
    record.userNameRect = WindowRectOf(GetDlgItem(dialog, kLogonUserName));
  });
  // The handle was copied out of the record, so the message is posted after the update has ended.
  if (wrap != nullptr) PostMessageW(wrap, kWrapGeometryMessage, 0, 0);
}

void GlimraDTInterceptor::AutoLogon() { AutoFill({1502, 1504, 1503}, kAutoLogon); }

void GlimraDTInterceptor::AutoUnlock() { AutoFill({1953, 1956, 1954}, kAutoUnlock); }

void GlimraDTInterceptor::AutoFill(const DialogControls& controls, const char* function) {
  ScopedLock guard(lock_);
  // A delivery is typed once: a later arrival (msgina showing its dialog
  // again after refusing the password) finds nothing to type and leaves the
  // dialog to the user instead of confirming an empty password.
  if (credentials_.sid.empty()) return;
  try {
    // The delivery names the user by SID, while the dialog wants user and domain names; a failed
    // look-up that throws ends in the catch below with nothing typed.
    const WinAccount account = WinAccount::LookupSid(credentials_.sid);
    const HWND dialog = dialog_;
    SetItemText(dialog, controls.user, account.GetUserName(), function);
    // The result is not checked, so a dialog without this control still gets its password and OK.
    SetDlgItemTextW(dialog, controls.domain, account.GetDomain().c_str());
    const BOOL typed =
        SetDlgItemTextW(dialog, controls.password, credentials_.password.text.c_str());
    // Read at once, since clearing the credentials could change the thread's last error before it
    // is reported.
    const DWORD error = GetLastError();
    // The dialog holds the password now; this copy has done its work.
    ForgetCredentials();
    if (!typed) ZANDREL_THROW_WINAPI(function, error, "SetDlgItemText");
    // Posted, so that msgina handles OK only after this method has returned and released the lock.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  } catch (...) {
    ReportCaughtException(SourceSite{__FILE__, __LINE__, function});
    // A failed delivery is dropped and not tried again; the dialog stays open for the user to fill
    // in.
    ForgetCredentials();
  }
}

void GlimraDTInterceptor::ForgetCredentials() { credentials_ = LogonCredentials{}; }

// A missing token or a failed query gives an empty account instead of an exception, so the unlock
// dialog's set-up goes on.
WinAccount GlimraDTInterceptor::GetLastLoggedOnAccount() const {
  const HANDLE token = lastLoggedOnToken_;
  if (token == nullptr) {
    LogSiteText(SourceSite{__FILE__, __LINE__, kGetLastLoggedOnAccount},
                "LastLoggedOnToken is empty");
    return WinAccount{};
  }
  try {
    // The SID pointer leads into the buffer this object holds, so the object must live until the
    // SID has been turned into text.
    const WinTokenInformation<TOKEN_USER> user(token);
    return WinAccount::LookupSid(WinSID(user->User.Sid).StrSid());
  } catch (...) {
    ReportCaughtException(SourceSite{__FILE__, __LINE__, kGetLastLoggedOnAccount});
    return WinAccount{};
  }
}

}  // namespace zandrel
