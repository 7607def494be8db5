#include "modules/ModuleLoading.h"

#include <string>

#include "nbase/NCheck.h"
#include "info/Texts.h"
#include "modules/CurrentDirectory.h"
#include "modules/DeviceKind.h"
#include "modules/ModuleFolder.h"
#include "platform/WinDirectory.h"
#include "platform/WinError.h"

namespace sensorhub {
namespace {

// Records the failed load with the loader's Win32 error as a frame (126: a
// file or dependency is missing, 193: the file is no shared object).
void FailLoad(const std::wstring& path) {
  const DWORD error = GetLastError();
  nbase::Fail(N_E_FAILED, text::kLoadModule);
  std::u16string file(path.begin(), path.end());
  NErrorAppend("LoadLibraryW", file.c_str(), static_cast<NInt>(error));
}

// Takes a module whose initialisation failed, or that could not be listed,
// out again: the devices it appended are freed while their callbacks still
// point into it, then it is unloaded.
void DiscardModule(HMODULE module, NList<HNObject>* pDevices, NInt firstDevice,
                   ModuleUninitializeProc uninitialize) {
  FreeDevicesFrom(*pDevices, firstDevice);
  if (uninitialize != nullptr) uninitialize();
  FreeLibrary(module);
}

template <typename Proc>
Proc Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// Steps after the directory changed; the result only tells the record.
void LoadAndInitialize(DeviceCreateProc createDevice, const std::wstring& folder,
                       const wchar_t* moduleName, NList<HMODULE>* pDrivers,
                       NList<HNObject>* pDevices) {
  const std::wstring path = folder + moduleName + L".so";
  if (path.size() >= kPathLimit) {
    nbase::Fail(N_E_FAILED, text::kMakeModulePath);
    return;
  }
  const HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    FailLoad(path);
    return;
  }
  const auto initialize = Lookup<ModuleInitializeProc>(module, SENSOR_HUB_MODULE_INITIALIZE);
  const auto uninitialize =
      Lookup<ModuleUninitializeProc>(module, SENSOR_HUB_MODULE_UNINITIALIZE);
  const NInt firstDevice = pDevices->Count;
  if (initialize == nullptr || uninitialize == nullptr ||
      NFailed(initialize(pDevices, createDevice))) {
    DiscardModule(module, pDevices, firstDevice, nullptr);
    nbase::Fail(N_E_FAILED, text::kInitializeModule);
    return;
  }
  const NResult listed = N_LIST_ADD(*pDrivers, module);
  // A module that cannot be listed could never be uninitialised.
  if (NFailed(listed)) DiscardModule(module, pDevices, firstDevice, uninitialize);
}

}  // namespace

NResult SensorHubLoadModule(DeviceCreateProc createDevice, const wchar_t* folderName,
                            const wchar_t* moduleName, NList<HMODULE>* pDrivers,
                            NList<HNObject>* pDevices) {
  std::wstring saved;
  N_CHECK(SaveCurrentDirectory(&saved));
  std::wstring folder;
  N_CHECK(ModulesFolder(folderName, &folder));
  if (folder.size() >= kPathLimit) return nbase::Fail(N_E_FAILED, text::kMakeModulesPath);
  if (!SetCurrentDirectoryW(folder.c_str())) {
    return nbase::Fail(N_E_FAILED, text::kChangeToModulesDirectory);
  }
  LoadAndInitialize(createDevice, folder, moduleName, pDrivers, pDevices);
  RestoreCurrentDirectory(saved);
  return N_OK;
}

}  // namespace sensorhub
