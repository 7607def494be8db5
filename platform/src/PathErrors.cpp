/*
 * Turns the errno of a failed path call into a Win32 error, probing the parent folder when the
 * name was missing.
 */
#include "PathErrors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/WinError.h"

namespace platform {

DWORD PathError(const std::string& hostPath, int error) {
  if (error != ENOENT) return Win32ErrorFromErrno(error);
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  struct stat folder {};
  // For "/a" the slash is at 0, where cutting would leave an empty path.
  const std::string folderPath = slash == 0 ? "/" : hostPath.substr(0, slash);
  return ::stat(folderPath.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                             : ERROR_PATH_NOT_FOUND;
}

}  // namespace platform
