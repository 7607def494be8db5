// Where the modules of one device kind lie: the folder of that name beside
// the library's own file.
#pragma once

#include <string>

#include "NErrors.h"
#include "platform/WinTypes.h"

namespace sensorhub {

// The Win32 path limit that every path of the module search keeps to.
inline constexpr std::size_t kPathLimit = MAX_PATH;
// The longest folder part of a path (without drive and file name).
inline constexpr std::size_t kDirectoryLimit = 256;

// The drive (empty for host paths) and folder of the library, the folder
// ending in a separator; -1 "Failed to split modules path" when the path has
// none or the folder is longer than kDirectoryLimit, or the failed
// "GetModuleFileNameW".
NResult LibraryFolder(std::wstring* drive, std::wstring* directory);

// The module folder `folderName` beside the library: the folder joined with
// the name and a separator (at most kDirectoryLimit characters, else -1
// "Failed to append modules path"), drive in front.
NResult ModulesFolder(const wchar_t* folderName, std::wstring* folder);

}  // namespace sensorhub

#if defined(GLIMRA_TEST_SEAMS)
// Makes the library look for its modules beside `folder` (a host path)
// instead of beside its own file; NULL restores its own folder.
extern "C" __attribute__((visibility("default"))) void NTestSetSensorHubFolder(
    const wchar_t* folder);
#endif
