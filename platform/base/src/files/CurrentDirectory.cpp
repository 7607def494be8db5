/*
 * Reads and changes the current folder, which belongs to the whole process and so is shared by its
 * threads. Reading converts the host's UTF-8 path to wide text; setting first translates the given
 * path to a host path. Failures reach the caller through the thread's last error.
 */
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>
#include <string>

#include "paths/HostPaths.h"
#include "errors/ShortMemory.h"
#include "text/TextResult.h"
#include "text/WideStrings.h"
#include "platform/WinDirectory.h"
#include "platform/WinError.h"

namespace {

// getcwd with a block that grows until the path fits.
std::optional<std::string> HostCurrentFolder(int& error) {
  std::string folder(256, '\0');
  for (;;) {
    if (::getcwd(folder.data(), folder.size()) != nullptr) {
      // Cuts the block at the terminator, so that the unused zeros do not become part of the path.
      folder.resize(folder.find('\0'));
      return folder;
    }
    // ERANGE means only that the block is too small, so it doubles from 256 to 512, 1024 and so
    // on; other errors end the search.
    if (errno != ERANGE) {
      error = errno;
      return std::nullopt;
    }
    folder.resize(folder.size() * 2);
  }
}

}  // namespace

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) try {
  int error = 0;
  const std::optional<std::string> folder = HostCurrentFolder(error);
  if (!folder) {
    // The current folder was removed (ENOENT): as on Windows, that folder
    // itself is the missing name.
    SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : platform::Win32ErrorFromErrno(error));
    return 0;
  }
  const std::optional<std::wstring> wide = platform::Utf8ToWide(*folder);
  // A host folder name may hold bytes that are not valid UTF-8 and so have no wide form.
  if (!wide) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return platform::CopyTextResult(*wide, bufferLength, buffer);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(DWORD{0});
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) try {
  const std::optional<std::string> host = platform::TranslatePath(pathName);
  if (!host) return FALSE;
  if (::chdir(host->c_str()) != 0) {
    SetLastError(platform::PathError(*host, errno));
    return FALSE;
  }
  return TRUE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}
