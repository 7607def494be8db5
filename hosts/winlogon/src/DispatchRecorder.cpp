/*
 * Supplies a Winlogon dispatch table whose entries note their name and arguments in one shared
 * recorder and then give a fixed answer. The dialog entries differ: they really run the dialog
 * through DialogRunner, whose procedure reports each message back to Observe. Calls and observer
 * live in the same object behind one mutex, so one thread can record while another reads.
 */
#include "hosts/DispatchRecorder.h"

#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/WinResources.h"
#include "src/DialogRunner.h"

namespace hosts {

namespace {

// Integer arguments as numbers, pointers and handles by their value.
template <typename T>
ULONG_PTR AsNumber(T value) {
  // The branch is picked at compile time, since static_cast does not turn a pointer into a number.
  // Function pointers such as a DLGPROC count as pointers here too.
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<ULONG_PTR>(value);
  } else {
    return static_cast<ULONG_PTR>(value);
  }
}

// Expands the arguments in order, so that a WlxSetTimeout call with 120 is recorded with the
// single argument 120. Pointers are kept as addresses and not followed: what they pointed to may
// be gone by the time a test reads the call.
template <typename... Arguments>
void Record(const char* function, HANDLE wlx, Arguments... arguments) {
  DispatchRecorder::Instance().Record({function, wlx, {AsNumber(arguments)...}, {}});
}

// A dialog template named by a text is recorded by that text too, so that a
// test can tell "1500" from the number 1500.
void RecordDialog(const char* function, HANDLE wlx, HANDLE instance, LPCWSTR templateName,
                  HWND owner, DLGPROC procedure, LPARAM initParam) {
  DispatchCall call{function,
                    wlx,
                    {AsNumber(instance), AsNumber(templateName), AsNumber(owner),
                     AsNumber(procedure), AsNumber(initParam)},
                    {}};
  // IS_INTRESOURCE holds for values up to 65535, which are numbers in a pointer's place; reading
  // text through one would fault.
  if (!IS_INTRESOURCE(templateName)) call.templateText = templateName;
  DispatchRecorder::Instance().Record(std::move(call));
}

void UseCtrlAltDel(HANDLE wlx) { Record("WlxUseCtrlAltDel", wlx); }
void SetContextPointer(HANDLE wlx, LPVOID context) { Record("WlxSetContextPointer", wlx, context); }
void SasNotify(HANDLE wlx, DWORD sasType) { Record("WlxSasNotify", wlx, sasType); }
BOOL SetTimeout(HANDLE wlx, DWORD timeout) {
  Record("WlxSetTimeout", wlx, timeout);
  return TRUE;
}
int AssignShellProtection(HANDLE wlx, HANDLE token, HANDLE process, HANDLE thread) {
  Record("WlxAssignShellProtection", wlx, token, process, thread);
  return 0;
}
int MessageBoxCall(HANDLE wlx, HWND owner, LPWSTR text, LPWSTR title, UINT style) {
  Record("WlxMessageBox", wlx, owner, text, title, style);
  // No box is shown, so the call does not block; the caller is told that OK was pressed.
  return IDOK;
}
int DialogBoxCall(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner, DLGPROC procedure) {
  // Recorded before the dialog runs, as the runner returns only when the dialog has closed, and
  // calls made from inside it must come later in the list. This entry has no init parameter, so 0
  // is recorded and passed on, which gives it the same five arguments as WlxDialogBoxParam.
  RecordDialog("WlxDialogBox", wlx, instance, templateName, owner, procedure, 0);
  return static_cast<int>(
      RunObservedDialog(static_cast<HINSTANCE>(instance), templateName, owner, procedure, 0));
}
int DialogBoxParamCall(HANDLE wlx, HANDLE instance, LPWSTR templateName, HWND owner,
                       DLGPROC procedure, LPARAM initParam) {
  RecordDialog("WlxDialogBoxParam", wlx, instance, templateName, owner, procedure, initParam);
  return static_cast<int>(RunObservedDialog(static_cast<HINSTANCE>(instance), templateName, owner,
                                            procedure, initParam));
}
int DialogBoxIndirectCall(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                          DLGPROC procedure) {
  // A template in memory has neither number nor name, so the plain Record is enough; the observer
  // sees template number 0 for its messages.
  Record("WlxDialogBoxIndirect", wlx, instance, dialogTemplate, owner, procedure);
  return static_cast<int>(RunObservedIndirectDialog(static_cast<HINSTANCE>(instance),
                                                    dialogTemplate, owner, procedure, 0));
}
int DialogBoxIndirectParamCall(HANDLE wlx, HANDLE instance, LPCDLGTEMPLATEW dialogTemplate,
                               HWND owner, DLGPROC procedure, LPARAM initParam) {
  Record("WlxDialogBoxIndirectParam", wlx, instance, dialogTemplate, owner, procedure, initParam);
  return static_cast<int>(RunObservedIndirectDialog(static_cast<HINSTANCE>(instance),
                                                    dialogTemplate, owner, procedure, initParam));
}
int SwitchDesktopToUser(HANDLE wlx) {
  Record("WlxSwitchDesktopToUser", wlx);
  return 0;
}
int SwitchDesktopToWinlogon(HANDLE wlx) {
  Record("WlxSwitchDesktopToWinlogon", wlx);
  return 0;
}
int ChangePasswordNotify(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo) {
  Record("WlxChangePasswordNotify", wlx, mprInfo, changeInfo);
  return 0;
}
BOOL GetSourceDesktop(HANDLE wlx, PWLX_DESKTOP* desktop) {
  Record("WlxGetSourceDesktop", wlx, desktop);
  // The address in desktop is recorded but nothing is stored there, so the caller has to go by the
  // FALSE.
  return FALSE;
}
BOOL SetReturnDesktop(HANDLE wlx, PWLX_DESKTOP desktop) {
  Record("WlxSetReturnDesktop", wlx, desktop);
  return TRUE;
}
BOOL CreateUserDesktop(HANDLE wlx, HANDLE token, DWORD flags, LPWSTR desktopName,
                       PWLX_DESKTOP* desktop) {
  Record("WlxCreateUserDesktop", wlx, token, flags, desktopName, desktop);
  return FALSE;
}
int ChangePasswordNotifyEx(HANDLE wlx, PWLX_MPR_NOTIFY_INFO mprInfo, DWORD changeInfo,
                           LPWSTR providerName, LPVOID reserved) {
  Record("WlxChangePasswordNotifyEx", wlx, mprInfo, changeInfo, providerName, reserved);
  return 0;
}
BOOL CloseUserDesktop(HANDLE wlx, PWLX_DESKTOP desktop, HANDLE token) {
  Record("WlxCloseUserDesktop", wlx, desktop, token);
  return TRUE;
}
BOOL SetOption(HANDLE wlx, DWORD option, ULONG_PTR value, ULONG_PTR* oldValue) {
  Record("WlxSetOption", wlx, option, value, oldValue);
  // The new value is recorded but not kept, so the old one is reported as 0 each time, and
  // WlxGetOption answers 0 even after a set. The caller may pass null when it does not want the
  // old value.
  if (oldValue != nullptr) *oldValue = 0;
  return TRUE;
}
BOOL GetOption(HANDLE wlx, DWORD option, ULONG_PTR* value) {
  Record("WlxGetOption", wlx, option, value);
  if (value != nullptr) *value = 0;
  return TRUE;
}
void Win31Migrate(HANDLE wlx) { Record("WlxWin31Migrate", wlx); }
BOOL QueryClientCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  // No Winlogon handle comes with this call, so null is recorded in its place, as in the other
  // credential queries and WlxDisconnect.
  Record("WlxQueryClientCredentials", nullptr, credentials);
  return FALSE;
}
BOOL QueryInetConnectorCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V1_0 credentials) {
  Record("WlxQueryInetConnectorCredentials", nullptr, credentials);
  return FALSE;
}
BOOL Disconnect() {
  Record("WlxDisconnect", nullptr);
  return TRUE;
}
DWORD QueryTerminalServicesData(HANDLE wlx, PWLX_TERMINAL_SERVICES_DATA data, WCHAR* userName,
                                WCHAR* domain) {
  Record("WlxQueryTerminalServicesData", wlx, data, userName, domain);
  return 0;
}
DWORD QueryConsoleSwitchCredentials(PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0 credentials) {
  Record("WlxQueryConsoleSwitchCredentials", nullptr, credentials);
  return 0;
}
BOOL QueryTsLogonCredentials(PWLX_CLIENT_CREDENTIALS_INFO_V2_0 credentials) {
  Record("WlxQueryTsLogonCredentials", nullptr, credentials);
  return FALSE;
}

// Filled by position, so the order must be that of the members of WLX_DISPATCH_VERSION_1_4. Two
// entries of the same signature, such as SwitchDesktopToUser and SwitchDesktopToWinlogon, could
// change places without an error from the compiler.
constexpr WLX_DISPATCH_VERSION_1_4 kRecordingTable{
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

DispatchRecorder& DispatchRecorder::Instance() {
  // Built on first use, which the language makes safe across threads. The table's functions get no
  // pointer to a recorder, so they share this one.
  static DispatchRecorder recorder;
  return recorder;
}

const WLX_DISPATCH_VERSION_1_4* DispatchRecorder::Table() const { return &kRecordingTable; }

std::vector<DispatchCall> DispatchRecorder::Calls() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can walk it while further calls come in.
  return calls_;
}

void DispatchRecorder::Clear() {
  std::lock_guard lock(mutex_);
  // Only the calls go; the dialog observer stays set.
  calls_.clear();
}

void DispatchRecorder::Record(DispatchCall call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void DispatchRecorder::SetDialogObserver(DialogObserver observer) {
  std::lock_guard lock(mutex_);
  // An empty observer turns the reporting off, since Observe tests it before calling.
  observer_ = std::move(observer);
}

void DispatchRecorder::Observe(HWND dialog, WORD templateNumber, UINT message, WPARAM wParam,
                               LPARAM lParam) const {
  DialogObserver observer;
  {
    std::lock_guard lock(mutex_);
    // The observer runs on a copy with the lock released, so it may read Calls() or set off
    // another dispatch call, and a slow one does not hold up threads that record.
    observer = observer_;
  }
  if (observer) observer(dialog, templateNumber, message, wParam, lParam);
}

}  // namespace hosts
