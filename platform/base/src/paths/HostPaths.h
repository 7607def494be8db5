// The host side of the file functions' paths: translation of the caller's
// path and the Win32 error of a failed call on it.
#pragma once

#include <optional>
#include <string>

#include "platform/WinTypes.h"

namespace platform {

// The host path of a caller's path (platform/PlatformRoot.h); nullopt with
// the thread's last error set to ERROR_INVALID_PARAMETER for null and
// ERROR_INVALID_NAME for text that names no file.
std::optional<std::string> TranslatePath(LPCWSTR path);

// For errno after a call on `hostPath` failed: a missing name whose folder is
// missing too is ERROR_PATH_NOT_FOUND, as on Windows, a missing file in an
// existing folder ERROR_FILE_NOT_FOUND; other errors as errno maps them.
DWORD PathError(const std::string& hostPath, int error);

}  // namespace platform
