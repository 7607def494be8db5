// One kind of device that modules serve (cameras, iris cameras): its folder,
// its create callback, and the process-wide manager state.
//
// The manager takes no lock: initialisation and uninitialisation change the
// process's current directory while a module loads and must come from one
// thread at a time.
#pragma once

#include "ModuleInterface.h"
#include "nbase/NList.h"
#include "platform/WinModule.h"

namespace sensorhub {

struct DeviceKind {
  const wchar_t* folderName;
  DeviceCreateProc create;
  const NWChar* notInitializedText;
  // 0: not initialised.
  NInt referenceCount = 0;
  NList<HNObject> devices{};
  // The modules that initialised, in load order.
  NList<HMODULE> drivers{};
};

// Loads the kind's modules at the first call and counts the others. Module
// failures stay in the error record only; a failed search still counts.
NResult InitializeManager(DeviceKind& kind);
// Frees the devices, then uninitialises and unloads the modules, at the
// last of the calls that matched an initialisation.
void UninitializeManager(DeviceKind& kind);

// -7 with the kind's text before the manager was initialised.
NResult CheckInitialized(const DeviceKind& kind);

// Frees a device that owns itself: the owner cleared, so that its dispose
// runs.
void FreeDevice(HNObject device);
// Frees devices[first..] and shortens the list to `first`.
void FreeDevicesFrom(NList<HNObject>& devices, NInt first);

}  // namespace sensorhub
