// Opening a file by its host path, for CreateFile and the functions that copy
// files.
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace platform {

// CreateFile's open on a translated path; see platform/WinFile.h.
HANDLE OpenHostFile(const std::string& hostPath, DWORD access, DWORD shareMode, DWORD disposition);

}  // namespace platform
