/*
 * Shows the logon and unlock dialogs through the session's dispatch table and turns their end
 * codes into Winlogon actions. The Session travels as the dialog's init parameter, is kept in the
 * window's user data and is read back on OK. Show repeats a dialog for as long as it ends with
 * kTryAgain.
 */
#include "msgina/Dialogs.h"

#include <string.h>

#include <string>

#include "msgina/Passwords.h"
#include "Switches.h"
#include "msgina/FakeMsginaSwitches.h"
#include "platform/WinHandle.h"
#include "platform/WinResources.h"
#include "platform/WinText.h"
#include "platform/WinUser.h"

namespace msgina {

namespace {

// Lets CheckControls serve both dialogs, whose controls have different numbers.
struct DialogControls {
  int user;
  int password;
  int domain;
};

constexpr DialogControls kLogonControls{kLogonUser, kLogonPassword, kLogonDomain};
constexpr DialogControls kUnlockControls{kUnlockUser, kUnlockPassword, kUnlockDomain};

// Reads the three controls, checks the password and wipes the copy the
// dialog read.
CheckedAccount CheckControls(HWND dialog, const DialogControls& controls) {
  // Each buffer holds 255 characters and the terminator; a longer entry is cut.
  wchar_t user[256];
  wchar_t password[256];
  wchar_t domain[256];
  GetDlgItemTextW(dialog, controls.user, user, 256);
  GetDlgItemTextW(dialog, controls.password, password, 256);
  GetDlgItemTextW(dialog, controls.domain, domain, 256);
  CheckedAccount account = CheckPassword(user, domain, password);
  // A plain memset of a buffer about to go out of scope could be optimised away; explicit_bzero is
  // not.
  explicit_bzero(password, sizeof password);
  return account;
}

Session* SessionOf(HWND dialog) {
  return reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

INT_PTR CALLBACK LogonProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // SessionOf depends on this having run before the OK button is handled.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (LOWORD(wParam) == IDOK) {
    CheckedAccount account = CheckControls(dialog, kLogonControls);
    // A failed check leaves the session untouched, and Show opens a fresh dialog.
    if (account.token == nullptr) {
      EndDialog(dialog, kTryAgain);
      return TRUE;
    }
    Session* session = SessionOf(dialog);
    session->user = account.name;
    session->domain = account.domain;
    // The session takes over the token here; WlxLoggedOutSAS passes it on and clears the field.
    session->acceptedToken = account.token;
    EndDialog(dialog, IDOK);
  }
  return TRUE;
}

INT_PTR CALLBACK UnlockProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    const auto* session = reinterpret_cast<const Session*>(lParam);
    SetDlgItemTextW(dialog, kUnlockUser, session->user.c_str());
    SetDlgItemTextW(dialog, kUnlockDomain, session->domain.c_str());
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (LOWORD(wParam) == IDOK) {
    // Only the user who locked the workstation unlocks it.
    const CheckedAccount account = CheckControls(dialog, kUnlockControls);
    // Unlocking needs only the proof that the password was right, so the token is closed here. The
    // test below merely compares the old handle value with null.
    if (account.token != nullptr) CloseHandle(account.token);
    const Session* session = SessionOf(dialog);
    // The TRUE ignores case: for a session of "anna", "ANNA" with her password unlocks, while
    // "bob" with his own correct password gives kTryAgain.
    const bool unlocked = account.token != nullptr &&
                          CompareStringOrdinal(account.name.c_str(), -1, session->user.c_str(), -1,
                                               TRUE) == CSTR_EQUAL;
    EndDialog(dialog, unlocked ? IDOK : kTryAgain);
  }
  return TRUE;
}

// The address of a function in this library leads to the library's handle, so the template is
// looked up here and not in the program.
HINSTANCE ThisModule() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&LogonProcedure));
}

int Show(Session& session, LPWSTR templateName, DLGPROC procedure) {
  for (;;) {
    const int result =
        session.winlogon->WlxDialogBoxParam(session.wlx, ThisModule(), templateName, nullptr,
                                            procedure, reinterpret_cast<LPARAM>(&session));
    // IDOK, IDCANCEL and a failure's -1 all leave the loop; the callers turn everything but IDOK
    // into WLX_SAS_ACTION_NONE.
    if (result != kTryAgain) return result;
  }
}

}  // namespace

int RunLogonDialog(Session& session) {
  // A writable array, because the dispatch function takes a non-const LPWSTR.
  static wchar_t logonTemplateText[] = L"1500";
  LPWSTR logonTemplate =
      SwitchIsOn(kStringTemplateSwitch) ? logonTemplateText : MAKEINTRESOURCEW(kLogonDialog);
  return Show(session, logonTemplate, LogonProcedure) == IDOK ? WLX_SAS_ACTION_LOGON
                                                              : WLX_SAS_ACTION_NONE;
}

int RunUnlockDialog(Session& session) {
  return Show(session, MAKEINTRESOURCEW(kUnlockDialog), UnlockProcedure) == IDOK
             ? WLX_SAS_ACTION_UNLOCK_WKSTA
             : WLX_SAS_ACTION_NONE;
}

}  // namespace msgina
