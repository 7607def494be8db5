/*
 * Loads msgina.dll, collects the addresses of its GINA functions and forwards each operation to
 * the matching address. Load has to return true before the operations are used: it fills the
 * library handle and the table of entry points together or leaves both alone. Unload empties both
 * again. The forwarding methods add no state, locking or translation, so arguments, out parameters
 * and results pass straight between the caller and msgina.
 */
#include "gina/GinaDLLWrapper.h"

#include <string>
#include <utility>

#include "platform/WinError.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

namespace {

constexpr char kLoad[] = "zandrel::GinaDLLWrapper::Load";

// The line recorded is the one in this helper, the same for each load failure, so the text has to
// say which step failed and with what error.
void LogLoadFailure(const std::string& text) {
  LogSiteText(SourceSite{__FILE__, __LINE__, kLoad}, text.c_str());
}

// Looks the entry points up in operation order; a missing required one is
// logged and ends the look-up.
class EntryLookup {
 public:
  // Borrows the module without owning it; the caller must keep the library loaded for as long as
  // the addresses are used.
  explicit EntryLookup(HMODULE module) : module_(module) {}

  template <typename Function>
  Function Find(const char* name, bool required = true) {
    // After the first missing required name the remaining look-ups return null without asking the
    // library. If WlxInitialize is missing, for example, that one name is logged and WlxIsLockOk
    // and those after it are not tried.
    if (!found_) return nullptr;
    const FARPROC address = GetProcAddress(module_, name);
    if (address == nullptr && required) {
      LogLoadFailure("GetProcAddress of msgina.dll failed for " + std::string(name) +
                     " with error " + std::to_string(GetLastError()));
      found_ = false;
    }
    // The compiler cannot check this cast, so the type the caller names must match the real
    // signature of the function. A missing optional name comes through here as null and leaves
    // found_ true.
    return reinterpret_cast<Function>(address);
  }

  // Speaks for the required names only; an optional entry may still be null when this is true.
  bool AllFound() const { return found_; }

 private:
  HMODULE module_;
  bool found_ = true;
};

}  // namespace

// The table is filled by position, so the look-ups must stay in the order of the fields of
// EntryPoints. Entries with the same signature, such as the two notice functions, could be swapped
// without a compile error.
bool GinaDLLWrapper::Load() {
  const HMODULE module = LoadLibraryW(L"msgina.dll");
  if (module == nullptr) {
    LogLoadFailure("LoadLibrary of msgina.dll failed with error " + std::to_string(GetLastError()));
    return false;
  }
  // Owns the library from here on, so that a return or an exception before the end of Load frees
  // it through FreeLibrary.
  std::shared_ptr<HINSTANCE__> msgina(module, FreeLibrary);
  EntryLookup look(module);
  // Looked up in full before anything is kept, so that a missing entry
  // point leaves the wrapper as empty as it was.
  const EntryPoints entries{
      look.Find<PFN_WlxActivateUserShell>("WlxActivateUserShell"),
      look.Find<PFN_WlxDisplayLockedNotice>("WlxDisplayLockedNotice"),
      look.Find<PFN_WlxDisplaySASNotice>("WlxDisplaySASNotice"),
      look.Find<PFN_WlxDisplayStatusMessage>("WlxDisplayStatusMessage"),
      look.Find<PFN_WlxGetStatusMessage>("WlxGetStatusMessage"),
      look.Find<PFN_WlxInitialize>("WlxInitialize"),
      look.Find<PFN_WlxIsLockOk>("WlxIsLockOk"),
      look.Find<PFN_WlxIsLogoffOk>("WlxIsLogoffOk"),
      look.Find<PFN_WlxLoggedOnSAS>("WlxLoggedOnSAS"),
      look.Find<PFN_WlxLoggedOutSAS>("WlxLoggedOutSAS"),
      look.Find<PFN_WlxLogoff>("WlxLogoff"),
      look.Find<PFN_WlxNegotiate>("WlxNegotiate"),
      look.Find<PFN_WlxNetworkProviderLoad>("WlxNetworkProviderLoad"),
      look.Find<PFN_WlxRemoveStatusMessage>("WlxRemoveStatusMessage"),
      look.Find<PFN_WlxScreenSaverNotify>("WlxScreenSaverNotify"),
      look.Find<PFN_WlxShutdown>("WlxShutdown"),
      look.Find<PFN_WlxStartApplication>("WlxStartApplication", false),
      look.Find<PFN_WlxWkstaLockedSAS>("WlxWkstaLockedSAS"),
      look.Find<PFN_WlxGetConsoleSwitchCredentials>("WlxGetConsoleSwitchCredentials"),
      look.Find<PFN_WlxReconnectNotify>("WlxReconnectNotify", false),
      look.Find<PFN_WlxDisconnectNotify>("WlxDisconnectNotify", false),
  };
  // The local holder goes out of scope here and frees the library; the addresses found so far are
  // dropped with the local table.
  if (!look.AllFound()) return false;
  // Reached only with a complete table, and neither assignment can throw, so handle and entry
  // points change together. A second successful Load replaces the earlier hold on the library.
  msgina_ = std::move(msgina);
  entries_ = entries;
  return true;
}

// The addresses are cleared before the library is released, so the table does not point into code
// that may already be unmapped.
void GinaDLLWrapper::Unload() noexcept {
  entries_ = {};
  msgina_ = {};
}

// Calls its pointer without a test, as the other required operations do. They may be called only
// between a Load that returned true and the next Unload.
BOOL GinaDLLWrapper::WlxActivateUserShell(LPVOID context, LPWSTR desktopName, LPWSTR mprLogonScript,
                                          LPVOID environment) {
  return entries_.activateUserShell(context, desktopName, mprLogonScript, environment);
}

void GinaDLLWrapper::WlxDisplayLockedNotice(LPVOID context) {
  entries_.displayLockedNotice(context);
}

void GinaDLLWrapper::WlxDisplaySASNotice(LPVOID context) { entries_.displaySASNotice(context); }

BOOL GinaDLLWrapper::WlxDisplayStatusMessage(LPVOID context, HDESK desktop, DWORD options,
                                             LPWSTR title, LPWSTR message) {
  return entries_.displayStatusMessage(context, desktop, options, title, message);
}

BOOL GinaDLLWrapper::WlxGetStatusMessage(LPVOID context, DWORD* options, LPWSTR message,
                                         DWORD bufferSize) {
  return entries_.getStatusMessage(context, options, message, bufferSize);
}

// The context msgina creates goes straight to the caller's pointer; the wrapper keeps no copy and
// relies on getting it back as an argument.
BOOL GinaDLLWrapper::WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved,
                                   LPVOID winlogonFunctions, LPVOID* context) {
  return entries_.initialize(windowStation, wlx, reserved, winlogonFunctions, context);
}

BOOL GinaDLLWrapper::WlxIsLockOk(LPVOID context) { return entries_.isLockOk(context); }

BOOL GinaDLLWrapper::WlxIsLogoffOk(LPVOID context) { return entries_.isLogoffOk(context); }

int GinaDLLWrapper::WlxLoggedOnSAS(LPVOID context, DWORD sasType, LPVOID reserved) {
  return entries_.loggedOnSAS(context, sasType, reserved);
}

// Token, options, notify information and profile are filled by msgina directly in the caller's
// memory, and the wrapper takes no ownership of them.
int GinaDLLWrapper::WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId,
                                    PSID logonSid, DWORD* options, HANDLE* token,
                                    PWLX_MPR_NOTIFY_INFO mprNotifyInfo, LPVOID* profile) {
  return entries_.loggedOutSAS(context, sasType, authenticationId, logonSid, options, token,
                               mprNotifyInfo, profile);
}

void GinaDLLWrapper::WlxLogoff(LPVOID context) { entries_.logoff(context); }

BOOL GinaDLLWrapper::WlxNegotiate(DWORD winlogonVersion, DWORD* dllVersion) {
  return entries_.negotiate(winlogonVersion, dllVersion);
}

BOOL GinaDLLWrapper::WlxNetworkProviderLoad(LPVOID context, PWLX_MPR_NOTIFY_INFO mprNotifyInfo) {
  return entries_.networkProviderLoad(context, mprNotifyInfo);
}

BOOL GinaDLLWrapper::WlxRemoveStatusMessage(LPVOID context) {
  return entries_.removeStatusMessage(context);
}

BOOL GinaDLLWrapper::WlxScreenSaverNotify(LPVOID context, BOOL* secure) {
  return entries_.screenSaverNotify(context, secure);
}

void GinaDLLWrapper::WlxShutdown(LPVOID context, DWORD shutdownType) {
  entries_.shutdown(context, shutdownType);
}

BOOL GinaDLLWrapper::WlxStartApplication(LPVOID context, LPWSTR desktopName, LPVOID environment,
                                         LPWSTR commandLine) {
  // Null when msgina does not export the function, which Load accepts, and also while nothing is
  // loaded; both answer FALSE.
  if (entries_.startApplication == nullptr) return FALSE;
  return entries_.startApplication(context, desktopName, environment, commandLine);
}

int GinaDLLWrapper::WlxWkstaLockedSAS(LPVOID context, DWORD sasType) {
  return entries_.wkstaLockedSAS(context, sasType);
}

BOOL GinaDLLWrapper::WlxGetConsoleSwitchCredentials(LPVOID context, LPVOID credentialInfo) {
  return entries_.getConsoleSwitchCredentials(context, credentialInfo);
}

void GinaDLLWrapper::WlxReconnectNotify(LPVOID context) {
  // An optional entry point: without it the notification is dropped, and there is no result that
  // could report this.
  if (entries_.reconnectNotify != nullptr) entries_.reconnectNotify(context);
}

void GinaDLLWrapper::WlxDisconnectNotify(LPVOID context) {
  if (entries_.disconnectNotify != nullptr) entries_.disconnectNotify(context);
}

}  // namespace zandrel
