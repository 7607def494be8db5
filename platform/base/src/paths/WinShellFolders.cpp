/*
 * Answers the shell folder calls with Windows paths backed by folders on the host. Both entry
 * points go through FolderPath, which picks the base folder, checks the subfolder and the length,
 * creates or looks for the host folders, and fills the caller's buffer last, so that a failed call
 * leaves it as it was. Errors leave through Fail, which gives the same code as last error and as
 * HRESULT.
 */
#include "platform/WinShellFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "text/WideStrings.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"

namespace {

std::wstring CurrentUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, and then only `found` tells, by staying
  // null.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    if (auto name = platform::Utf8ToWide(found->pw_name); name && !name->empty()) return *name;
  }
  return L"User";
}

std::optional<std::wstring> KnownFolder(int folder) {
  // The flag bits are masked off, so CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE picks the same case
  // as CSIDL_LOCAL_APPDATA alone.
  switch (folder & ~CSIDL_FLAG_MASK) {
    case CSIDL_LOCAL_APPDATA: return L"C:\\Users\\" + CurrentUserName() + L"\\AppData\\Local";
    case CSIDL_COMMON_APPDATA: return L"C:\\ProgramData";
    default: return std::nullopt;
  }
}

HRESULT Fail(DWORD error) {
  SetLastError(error);
  return HRESULT_FROM_WIN32(error);
}

DWORD CreateFolders(const std::wstring& windowsPath) {
  const std::optional<std::string> host = platform::HostPath(windowsPath);
  if (!host) return ERROR_INVALID_NAME;
  std::error_code error;
  std::filesystem::create_directories(*host, error);
  return error ? platform::Win32ErrorFromErrno(error.value()) : ERROR_SUCCESS;
}

bool IsFolder(const std::wstring& windowsPath) {
  const std::optional<std::string> host = platform::HostPath(windowsPath);
  std::error_code ignored;
  return host && std::filesystem::is_directory(*host, ignored);
}

HRESULT FolderPath(int folder, LPCWSTR subFolder, LPWSTR path) {
  const std::optional<std::wstring> base = KnownFolder(folder);
  if (!base || path == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  std::wstring full = *base;
  const std::wstring_view sub = subFolder != nullptr ? subFolder : L"";
  if (!sub.empty()) {
    if (sub[0] == L'\\' || sub[0] == L'/' || (sub.size() >= 2 && sub[1] == L':')) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
    full += L'\\';
    full += sub;
    std::replace(full.begin(), full.end(), L'/', L'\\');
  }
  // The + 1 is the terminating NUL: with a MAX_PATH of 260, 259 characters pass and 260 fail,
  // before any folder is created.
  if (full.size() + 1 > MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE);

  // The base folder is created with or without CSIDL_FLAG_CREATE; the flag decides only whether a
  // missing subfolder is created or reported.
  if (const DWORD error = CreateFolders(*base); error != ERROR_SUCCESS) return Fail(error);
  if (!sub.empty()) {
    if ((folder & CSIDL_FLAG_CREATE) != 0) {
      if (const DWORD error = CreateFolders(full); error != ERROR_SUCCESS) return Fail(error);
    } else if (!IsFolder(full)) {
      return Fail(ERROR_PATH_NOT_FOUND);
    }
  }
  std::copy(full.begin(), full.end(), path);
  path[full.size()] = L'\0';
  return S_OK;
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) try {
  return FolderPath(folder, nullptr, path);
} catch (const std::bad_alloc&) {
  return Fail(ERROR_NOT_ENOUGH_MEMORY);
}

HRESULT SHGetFolderPathAndSubDirW(HWND, int folder, HANDLE, DWORD, LPCWSTR subFolder, LPWSTR path) try {
  return FolderPath(folder, subFolder, path);
} catch (const std::bad_alloc&) {
  return Fail(ERROR_NOT_ENOUGH_MEMORY);
}
