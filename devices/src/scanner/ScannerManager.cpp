#include "scanner/ScannerManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "nbase/NCheck.h"
#include "info/Texts.h"
#include "modules/CurrentDirectory.h"
#include "modules/ModuleFolder.h"
#include "monitor/DeviceMonitor.h"
#include "monitor/MonitorWindow.h"
#include "platform/WinDiagnostics.h"
#include "platform/WinDirectory.h"
#include "platform/WinError.h"
#include "scanner/AvailableModules.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerCallbacks.h"
#include "scanner/ScannerReports.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"
#include "support/IdText.h"
#include "support/OpenedScanners.h"
#include "support/ScannerModules.h"

namespace sensorhub {
namespace {

constexpr std::wstring_view kModulePrefix = L"FPSmm";
constexpr std::wstring_view kModuleExtension = L".so";
// "FPSmm", the name and the terminator share a path buffer of MAX_PATH.
constexpr std::size_t kModuleNameLimit = 254;
// How long the tear-down waits for calls in flight before it goes on: a
// module that hangs must not hold the process, as at library unload.
constexpr DWORD kInFlightWait = 5000;

// The non-empty names of the ";"-separated list.
std::vector<std::wstring> SplitNames(std::u16string_view list) {
  std::vector<std::wstring> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(u';', start), list.size());
    if (end > start) names.emplace_back(list.begin() + start, list.begin() + end);
    start = end + 1;
  }
  return names;
}

// Loads every listed module with the module folder as the current
// directory; a missing folder loads nothing.
NResult LoadModules(const std::vector<std::wstring>& names) {
  std::wstring saved;
  N_CHECK(SaveCurrentDirectory(&saved));
  std::wstring folder;
  N_CHECK(ModulesFolder(kScannerFolder, &folder));
  if (!SetCurrentDirectoryW(folder.c_str())) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return N_OK;
    return nbase::FailWin32(error, "SetCurrentDirectoryW");
  }
  NResult result = N_OK;
  for (const std::wstring& name : names) {
    const std::wstring path =
        folder + std::wstring(kModulePrefix) + name + std::wstring(kModuleExtension);
    if (name.size() > kModuleNameLimit || path.size() >= kPathLimit) {
      result = nbase::Fail(N_E_FAILED, text::kMakeModulePath);
      break;
    }
    // A module that fails is skipped: the interface tells no error.
    LoadScannerModule(path);
  }
  RestoreCurrentDirectory(saved);
  return result;
}

// The initial scanners, one per listed device that has none yet.
NResult CreateInitialScanners(ScannerManagerState& state) {
  LONG count = 0;
  if (GetDeviceCount(&count) < 0) return nbase::Fail(N_E_FAILED, text::kRetrieveDeviceCount);
  std::vector<BSTR> ids(static_cast<std::size_t>(count));
  LONG listed = 0;
  if (count > 0 && EnumDeviceIDs(count, ids.data(), &listed) < 0) {
    return nbase::Fail(N_E_FAILED, text::kEnumerateDeviceIds);
  }
  N_CHECK(nbase::ListInit(state.kind.devices, std::max<NInt>(listed, nbase::kListMinCapacity)));
  NResult result = N_OK;
  for (LONG i = 0; i < listed; ++i) {
    const std::u16string id = IdFromBstr(ids[static_cast<std::size_t>(i)]);
    if (NSucceeded(result) && FindScanner(id.c_str()) == nullptr) {
      HFPScanner scanner = nullptr;
      result = FPScannerCreate(id.c_str(), &scanner);
      if (NSucceeded(result)) {
        result = N_LIST_ADD(state.kind.devices, scanner);
        if (NFailed(result)) FreeDevice(scanner);
      }
    }
    SysFreeString(ids[static_cast<std::size_t>(i)]);
  }
  return result;
}

// A callback was still in flight when the wait for them ran out: it may go
// on using its FPScanner, the module's scanner object and the module's code,
// so none of them goes (an application may still stop a kept scanner).
void KeepForCallbacksInFlight(const NList<HNObject>& scanners) {
  KeepScanners(scanners);
  const std::size_t objects = KeepAllScanners();
  const std::size_t modules = KeepScannerModules();
  std::array<char, 256> line{};
  std::snprintf(line.data(), line.size(), text::kCallsStillInFlight,
                static_cast<std::size_t>(scanners.Count), objects, modules);
  OutputDebugStringA(line.data());
}

// Releases what an initialisation or the last uninitialisation set up.
// CreateScanner and the modules' callbacks are refused from the start, and
// those in flight are waited for, bounded. The system callback goes next,
// while the manager's lock is free, so that a report waiting for the lock
// can finish before its scanners are freed. The scanners are freed outside
// the lock: a module's stop waits for its callbacks, which may call the
// manager's exports. When the wait for callbacks ran out, nothing that one
// still in flight may use is freed or unloaded.
void TearDown(ScannerManagerState& state) {
  CallGate& gate = ScannerCallGate();
  const bool settled = gate.Close(kInFlightWait);
  SetSystemCallback(nullptr, nullptr);
  NList<HNObject> scanners{};
  {
    std::lock_guard lock(state.lock);
    state.listening = false;
    // The Ex forms keep their values.
    for (ReportCallbacks* callbacks : {&state.added, &state.removed}) {
      callbacks->narrow = nullptr;
      callbacks->wide = nullptr;
    }
    std::swap(scanners, state.kind.devices);
  }
  DeviceMonitor().Stop();
  if (settled) {
    FreeDevicesFrom(scanners, 0);
    DeleteAllScanners();
    UnloadScannerModules();
  } else {
    KeepForCallbacksInFlight(scanners);
  }
  nbase::ListFree(scanners);
  UnregisterMonitorClass();
  gate.Open();
}

NResult SetUp(ScannerManagerState& state, const NWChar* modules) {
  std::u16string available;
  if (modules == nullptr) {
    N_CHECK(AvailableScannerModules(&available));
    modules = available.c_str();
  }
  RegisterMonitorClass();
  N_CHECK(LoadModules(SplitNames(modules)));
  DeviceMonitor().Start();
  return CreateInitialScanners(state);
}

}  // namespace

ScannerManagerState& ScannerManager() {
  static ScannerManagerState state;
  return state;
}

// Takes one more reference to a manager that is set up; false when it is not.
bool ReferenceSetUpManager(ScannerManagerState& state) {
  if (state.kind.referenceCount == 0) return false;
  ++state.kind.referenceCount;
  return true;
}

NResult InitializeScannerManager(const NWChar* modules) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  {
    std::lock_guard lock(state.lock);
    if (ReferenceSetUpManager(state)) return N_OK;
  }
  // Installed before the monitor starts, so that an arrival during the set-up
  // waits for the manager's lock and is then either the initial list's or a
  // new scanner; and installed outside that lock, as TearDown clears it:
  // replacing the callback waits for a report in flight, which takes the lock.
  SetSystemCallback(nullptr, ScannerManagerReport);
  std::unique_lock lock(state.lock);
  if (ReferenceSetUpManager(state)) return N_OK;
  const NResult result = SetUp(state, modules);
  if (NFailed(result)) {
    lock.unlock();
    TearDown(state);
    return result;
  }
  state.listening = true;
  ++state.kind.referenceCount;
  return N_OK;
}

NResult UninitializeScannerManager() {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  {
    std::lock_guard lock(state.lock);
    if (state.kind.referenceCount == 0) return N_OK;
    // The tear-down waits for the callbacks in flight and for the monitor's
    // thread, which runs the reports.
    if (state.kind.referenceCount == 1 && CallbackScope::InsideAny()) {
      return nbase::Fail(N_E_INVALID_OPERATION, text::kUninitializeInCallback);
    }
    if (--state.kind.referenceCount > 0) return N_OK;
  }
  TearDown(state);
  return N_OK;
}

}  // namespace sensorhub
