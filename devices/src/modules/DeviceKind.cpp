/*
 * Runs the manager of one device kind by reference count. The first initialisation searches for
 * modules, loads each into local lists and publishes these together with the count; later ones
 * only count. The last uninitialisation takes the lists out again and frees the devices, then the
 * modules. Where both locks are needed, transition is taken before lock.
 */
#include "modules/DeviceKind.h"

#include <utility>

#include "nbase/NCheck.h"
#include "modules/ModuleLoading.h"
#include "modules/ModuleNames.h"

namespace sensorhub {
namespace {

NResult CreateLists(NList<HNObject>& devices, NList<HMODULE>& drivers, ModuleNames& names) {
  N_CHECK(nbase::ListInit(devices));
  NResult result = nbase::ListInit(drivers);
  if (NSucceeded(result)) {
    result = nbase::ListInit(names);
    if (NSucceeded(result)) return N_OK;
    nbase::ListFree(drivers);
  }
  nbase::ListFree(devices);
  return result;
}

// Counts one more reference when the manager is set up.
bool AddReference(DeviceKind& kind) {
  std::lock_guard lock(kind.lock);
  if (kind.referenceCount == 0) return false;
  ++kind.referenceCount;
  return true;
}

}  // namespace

void FreeDevice(HNObject device) {
  // The owner word makes a device static; cleared, the free disposes it.
  device->owner = nullptr;
  NObjectFree(device);
}

// With first 2 and five devices, items 2 to 4 are freed and Count becomes 2; a first at or past
// Count changes nothing.
void FreeDevicesFrom(NList<HNObject>& devices, NInt first) {
  for (NInt i = first; i < devices.Count; ++i) FreeDevice(devices.Items[i]);
  if (first < devices.Count) devices.Count = first;
}

NResult InitializeManager(DeviceKind& kind) {
  NErrorReset();
  if (AddReference(kind)) return N_OK;
  std::lock_guard transition(kind.transition);
  // Another thread may have finished the set-up while this one waited for transition, so the count
  // is tried again.
  if (AddReference(kind)) return N_OK;
  NList<HNObject> devices{};
  NList<HMODULE> drivers{};
  ModuleNames names{};
  N_CHECK(CreateLists(devices, drivers, names));
  if (NSucceeded(SensorHubFindModules(kind.folderName, &names))) {
    for (NInt i = 0; i < names.Count; ++i) {
      SensorHubLoadModule(kind.create, kind.folderName, names.Items[i], &drivers, &devices);
    }
  }
  // Runs after a failed search too, since names may have been added before the failure.
  FreeModuleNames(names);
  std::lock_guard lock(kind.lock);
  kind.devices = devices;
  kind.drivers = drivers;
  kind.referenceCount = 1;
  return N_OK;
}

void UninitializeManager(DeviceKind& kind) {
  std::lock_guard transition(kind.transition);
  NList<HNObject> devices{};
  NList<HMODULE> drivers{};
  {
    std::lock_guard lock(kind.lock);
    if (kind.referenceCount == 0) return;
    if (--kind.referenceCount > 0) return;
    // Swapped out under the lock, so that other threads see empty lists while the devices and
    // modules are freed without it.
    std::swap(devices, kind.devices);
    std::swap(drivers, kind.drivers);
  }
  // Devices go first because their dispose may call into module code.
  FreeDevicesFrom(devices, 0);
  nbase::ListFree(devices);
  for (NInt i = 0; i < drivers.Count; ++i) {
    const HMODULE module = drivers.Items[i];
    const auto uninitialize = reinterpret_cast<ModuleUninitializeProc>(
        GetProcAddress(module, SENSOR_HUB_MODULE_UNINITIALIZE));
    if (uninitialize != nullptr) uninitialize();
    FreeLibrary(module);
  }
  nbase::ListFree(drivers);
}

NResult CheckInitialized(const DeviceKind& kind) {
  if (kind.referenceCount == 0) return nbase::Fail(N_E_INVALID_OPERATION, kind.notInitializedText);
  return N_OK;
}

}  // namespace sensorhub
