// The Win32 error of a failed file-system call on a host path.
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace platform {

// For errno after a call on `hostPath` failed: a missing name whose folder is
// missing too is ERROR_PATH_NOT_FOUND, as on Windows, a missing file in an
// existing folder ERROR_FILE_NOT_FOUND; other errors as errno maps them.
DWORD PathError(const std::string& hostPath, int error);

}  // namespace platform
