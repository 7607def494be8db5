// The Winlogon test host: it makes the process "winlogon.exe" of Windows
// 5.1, loads a GINA library, negotiates with it, initialises it with the
// recording dispatch table (hosts/DispatchRecorder.h) and drives
// the secure attention sequences of a session: logged out, the lock and
// locked. Calls run on the calling thread, as Winlogon calls its GINA on its
// own thread; a dialog the GINA shows runs modally inside the call.
#pragma once

#include <string_view>

#include "platform/WinWlx.h"
#include "hosts/WinlogonApi.h"

namespace hosts {

inline constexpr wchar_t kWinlogonPath[] = L"C:\\Windows\\System32\\winlogon.exe";

class WINLOGONHOSTAPI WinlogonHost {
 public:
  // The process becomes winlogon.exe at version 5.1 (Service Pack 3) until
  // the host is destroyed.
  WinlogonHost();
  ~WinlogonHost();
  WinlogonHost(const WinlogonHost&) = delete;
  WinlogonHost& operator=(const WinlogonHost&) = delete;

  // LoadLibraryW of the GINA; FALSE with the loader's error.
  bool Load(std::wstring_view path);
  // An export of the loaded GINA, null when it has none.
  FARPROC Export(const char* name) const;

  // WlxNegotiate with version 1.4; the GINA's version in `dllVersion`.
  bool Negotiate(DWORD* dllVersion = nullptr);
  // WlxInitialize of window station "WinSta0" under `wlx` with the
  // recording table, or a table of the test's; keeps the context the GINA
  // answers.
  bool Initialize(HANDLE wlx, const WLX_DISPATCH_VERSION_1_4* table = nullptr);
  LPVOID Context() const { return context_; }

  // Ctrl+Alt+Del while nobody is logged on: the GINA's action, and on a
  // logon the token it answered in `token`.
  int LoggedOutSas(HANDLE* token);
  // The workstation is locked: the GINA shows its locked notice.
  void Lock();
  // Ctrl+Alt+Del on the locked workstation: the GINA's action.
  int LockedSas();

 private:
  template <typename Function>
  Function Entry(const char* name) const;

  HMODULE gina_ = nullptr;
  LPVOID context_ = nullptr;
};

}  // namespace hosts
