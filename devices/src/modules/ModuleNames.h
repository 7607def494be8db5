// The list of module names that a search fills: wide strings from the
// core's memory, in the order the file system lists them.
#pragma once

#include "nbase/NList.h"

namespace sensorhub {

using ModuleNames = NList<wchar_t*>;

// Frees the names and the list's block.
void FreeModuleNames(ModuleNames& names);

// The module names in `folderName` beside the library: the files
// "<folderName>*.so" whose names are longer than the folder name plus
// ".so", without ".so", added at the end of the list. No folder or no
// match is an empty search; other failures are recorded and returned.
NResult SensorHubFindModules(const wchar_t* folderName, ModuleNames* pDriverNames);

}  // namespace sensorhub
