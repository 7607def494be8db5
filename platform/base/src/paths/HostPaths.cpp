/*
 * Gives the file functions the host path before a call and, after the call fails, the Win32 error
 * for its errno, looking at the disk again only for ENOENT.
 */
#include "paths/HostPaths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/PlatformRoot.h"
#include "platform/WinError.h"

namespace platform {

std::optional<std::string> TranslatePath(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  std::optional<std::string> host = HostPath(path);
  if (!host) SetLastError(ERROR_INVALID_NAME);
  return host;
}

DWORD PathError(const std::string& hostPath, int error) {
  if (error != ENOENT) return Win32ErrorFromErrno(error);
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  struct stat folder {};
  // For "/x" the slash is at 0, and substr(0, 0) would give stat an empty path, so the root is
  // named outright.
  const std::string folderPath = slash == 0 ? "/" : hostPath.substr(0, slash);
  return ::stat(folderPath.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                             : ERROR_PATH_NOT_FOUND;
}

}  // namespace platform
