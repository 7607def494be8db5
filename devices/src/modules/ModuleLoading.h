// Loading one module and handing it the device list.
#pragma once

#include "ModuleInterface.h"
#include "nbase/NList.h"
#include "platform/WinModule.h"

namespace sensorhub {

// Loads `<folderName>/<moduleName>.so` beside the library with that folder
// as the current directory, and initialises it with the device list. A
// module that initialises is added to the driver list. Failures before the
// directory changed are returned; after it, 0 is returned and a failure of
// the module is left in the error record, its devices freed and the module
// unloaded. The current directory is restored before the return.
NResult SensorHubLoadModule(DeviceCreateProc createDevice, const wchar_t* folderName,
                            const wchar_t* moduleName, NList<HMODULE>* pDrivers,
                            NList<HNObject>* pDevices);

}  // namespace sensorhub
