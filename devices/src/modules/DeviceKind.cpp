#include "modules/DeviceKind.h"

#include "nbase/NCheck.h"
#include "modules/ModuleLoading.h"
#include "modules/ModuleNames.h"

namespace sensorhub {
namespace {

NResult CreateLists(DeviceKind& kind, ModuleNames& names) {
  N_CHECK(nbase::ListInit(kind.devices));
  NResult result = nbase::ListInit(kind.drivers);
  if (NSucceeded(result)) {
    result = nbase::ListInit(names);
    if (NSucceeded(result)) return N_OK;
    nbase::ListFree(kind.drivers);
  }
  nbase::ListFree(kind.devices);
  return result;
}

}  // namespace

void FreeDevice(HNObject device) {
  // The owner word makes a device static; cleared, the free disposes it.
  device->owner = nullptr;
  NObjectFree(device);
}

void FreeDevicesFrom(NList<HNObject>& devices, NInt first) {
  for (NInt i = first; i < devices.Count; ++i) FreeDevice(devices.Items[i]);
  if (first < devices.Count) devices.Count = first;
}

NResult InitializeManager(DeviceKind& kind) {
  NErrorReset();
  if (kind.referenceCount > 0) {
    ++kind.referenceCount;
    return N_OK;
  }
  ModuleNames names{};
  N_CHECK(CreateLists(kind, names));
  if (NSucceeded(SensorHubFindModules(kind.folderName, &names))) {
    for (NInt i = 0; i < names.Count; ++i) {
      SensorHubLoadModule(kind.create, kind.folderName, names.Items[i], &kind.drivers,
                          &kind.devices);
    }
  }
  ++kind.referenceCount;
  FreeModuleNames(names);
  return N_OK;
}

void UninitializeManager(DeviceKind& kind) {
  if (kind.referenceCount == 0) return;
  if (--kind.referenceCount > 0) return;
  FreeDevicesFrom(kind.devices, 0);
  nbase::ListFree(kind.devices);
  for (NInt i = 0; i < kind.drivers.Count; ++i) {
    const HMODULE module = kind.drivers.Items[i];
    const auto uninitialize = reinterpret_cast<ModuleUninitializeProc>(
        GetProcAddress(module, SENSOR_HUB_MODULE_UNINITIALIZE));
    if (uninitialize != nullptr) uninitialize();
    FreeLibrary(module);
  }
  nbase::ListFree(kind.drivers);
}

NResult CheckInitialized(const DeviceKind& kind) {
  if (kind.referenceCount == 0) return nbase::Fail(N_E_INVALID_OPERATION, kind.notInitializedText);
  return N_OK;
}

}  // namespace sensorhub
