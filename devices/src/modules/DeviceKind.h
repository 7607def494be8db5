// One kind of device that modules serve (cameras, iris cameras, scanners):
// its folder, its create callback, and the process-wide manager state.
//
// Two locks: `transition` lets one set-up or last tear-down run at a time,
// so that an initialisation that meets a tear-down waits for it to end and
// then sets up afresh; `lock` guards the reference count and the lists for
// the moments they are read or changed, and is never held while modules
// load, devices are freed or callbacks run (a module's thread may call the
// list exports meanwhile). Initialisation and uninitialisation still change
// the process's current directory while a module loads.
#pragma once

#include <mutex>

#include "ModuleInterface.h"
#include "nbase/NList.h"
#include "platform/WinModule.h"

namespace sensorhub {

struct DeviceKind {
  const wchar_t* folderName;
  DeviceCreateProc create;
  const NWChar* notInitializedText;
  std::mutex transition{};
  // Recursive: a module called under it may call the list exports.
  std::recursive_mutex lock{};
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

// -7 with the kind's text before the manager was initialised; under `lock`.
NResult CheckInitialized(const DeviceKind& kind);

// Frees a device that owns itself: the owner cleared, so that its dispose
// runs.
void FreeDevice(HNObject device);
// Frees devices[first..] and shortens the list to `first`.
void FreeDevicesFrom(NList<HNObject>& devices, NInt first);

}  // namespace sensorhub
