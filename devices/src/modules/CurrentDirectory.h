// The process's current directory around module loading: modules load with
// their folder as the current directory, and the caller's is put back.
#pragma once

#include <string>

#include "NErrors.h"

namespace sensorhub {

// The current directory in full; failures recorded and returned.
NResult SaveCurrentDirectory(std::wstring* saved);
// Tries a few times, recording each failure, so that a removed starting
// folder does not hold the process.
void RestoreCurrentDirectory(const std::wstring& saved);

}  // namespace sensorhub
