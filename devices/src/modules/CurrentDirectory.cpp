#include "modules/CurrentDirectory.h"

#include "nbase/NCheck.h"
#include "info/Texts.h"
#include "modules/ModuleFolder.h"
#include "platform/WinDirectory.h"
#include "platform/WinError.h"

namespace sensorhub {
namespace {

// A removed starting folder must not hold the process: the restore is tried
// this often, then the load goes on with the failure recorded.
constexpr int kRestoreAttempts = 3;

}  // namespace

NResult SaveCurrentDirectory(std::wstring* saved) {
  wchar_t current[kPathLimit];
  DWORD length = GetCurrentDirectoryW(kPathLimit, current);
  if (length == 0) return nbase::FailWin32(GetLastError(), "GetCurrentDirectoryW");
  if (length >= kPathLimit) return nbase::Fail(N_E_FAILED, text::kCurrentDirectoryBuffer);
  wchar_t full[kPathLimit];
  length = GetFullPathNameW(current, kPathLimit, full, nullptr);
  if (length == 0) return nbase::FailWin32(GetLastError(), "GetFullPathNameW");
  if (length >= kPathLimit) return nbase::Fail(N_E_FAILED, text::kFullPathNameBuffer);
  saved->assign(full, length);
  return N_OK;
}

void RestoreCurrentDirectory(const std::wstring& saved) {
  for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
    if (SetCurrentDirectoryW(saved.c_str())) return;
    nbase::FailWin32(GetLastError(), "SetCurrentDirectoryW");
  }
}

}  // namespace sensorhub
