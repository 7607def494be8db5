/*
 * Plays Winlogon's part towards a GINA library, looking up its exports by name for each call. Load
 * must come first, then Negotiate and Initialize; the context_ that Initialize obtains goes into
 * the SAS and lock calls. A missing export or library gives a negative answer or no action instead
 * of a call through null. The program path and Windows version are set for as long as the host
 * lives.
 */
#include "hosts/WinlogonHost.h"

#include <string>

#include "platform/WinError.h"
#include "platform/WinVersion.h"
#include "hosts/DispatchRecorder.h"

namespace hosts {

namespace {

platform::WindowsVersion WindowsXp() { return {5, 1, 2600, 3, L"Service Pack 3"}; }

}  // namespace

WinlogonHost::WinlogonHost() {
  platform::SetProgramPath(kWinlogonPath);
  platform::SetWindowsVersion(WindowsXp());
}

WinlogonHost::~WinlogonHost() {
  // Freed before the version and path are reset, so that the library's unload code still runs
  // under them.
  if (gina_ != nullptr) FreeLibrary(gina_);
  platform::ResetWindowsVersion();
  platform::SetProgramPath({});
}

bool WinlogonHost::Load(std::wstring_view path) {
  // LoadLibraryW needs a terminated string, which a string_view does not promise, hence the copy.
  gina_ = LoadLibraryW(std::wstring(path).c_str());
  return gina_ != nullptr;
}

FARPROC WinlogonHost::Export(const char* name) const {
  return gina_ != nullptr ? GetProcAddress(gina_, name) : nullptr;
}

template <typename Function>
Function WinlogonHost::Entry(const char* name) const {
  return reinterpret_cast<Function>(Export(name));
}

bool WinlogonHost::Negotiate(DWORD* dllVersion) {
  const auto negotiate = Entry<PFN_WlxNegotiate>("WlxNegotiate");
  DWORD version = 0;
  const bool agreed = negotiate != nullptr && negotiate(WLX_VERSION_1_4, &version) != FALSE;
  // Written on a refusal too, so the caller can report it; 0 when the export is missing.
  if (dllVersion != nullptr) *dllVersion = version;
  return agreed;
}

bool WinlogonHost::Initialize(HANDLE wlx, const WLX_DISPATCH_VERSION_1_4* table) {
  const auto initialize = Entry<PFN_WlxInitialize>("WlxInitialize");
  if (initialize == nullptr) return false;
  // The GINA only reads the table; the interface passes it untyped.
  if (table == nullptr) table = DispatchRecorder::Instance().Table();
  wchar_t windowStation[] = L"WinSta0";
  return initialize(windowStation, wlx, nullptr, const_cast<WLX_DISPATCH_VERSION_1_4*>(table),
                    &context_) != FALSE;
}

int WinlogonHost::LoggedOutSas(HANDLE* token) {
  const auto loggedOutSas = Entry<PFN_WlxLoggedOutSAS>("WlxLoggedOutSAS");
  // Returns before *token is cleared, so callers should start it at null.
  if (loggedOutSas == nullptr) return WLX_SAS_ACTION_NONE;
  LUID authenticationId{};
  DWORD options = 0;
  WLX_MPR_NOTIFY_INFO mprNotifyInfo{};
  LPVOID profile = nullptr;
  *token = nullptr;
  return loggedOutSas(context_, WLX_SAS_TYPE_CTRL_ALT_DEL, &authenticationId, nullptr, &options,
                      token, &mprNotifyInfo, &profile);
}

void WinlogonHost::Lock() {
  const auto isLockOk = Entry<PFN_WlxIsLockOk>("WlxIsLockOk");
  const auto lockedNotice = Entry<PFN_WlxDisplayLockedNotice>("WlxDisplayLockedNotice");
  // The GINA may refuse the lock, and then no notice is shown.
  if (isLockOk == nullptr || lockedNotice == nullptr || isLockOk(context_) == FALSE) return;
  lockedNotice(context_);
}

int WinlogonHost::LockedSas() {
  const auto lockedSas = Entry<PFN_WlxWkstaLockedSAS>("WlxWkstaLockedSAS");
  return lockedSas != nullptr ? lockedSas(context_, WLX_SAS_TYPE_CTRL_ALT_DEL)
                              : WLX_SAS_ACTION_NONE;
}

}  // namespace hosts
