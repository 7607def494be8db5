#include "scanner/ScannerManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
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
#include "platform/WinTime.h"
#include "scanner/AvailableModules.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerHandles.h"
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
// How long the tear-down waits for calls and reports in flight and for the
// poll thread, together, before it goes on: a module or an application
// callback that hangs must not hold the process.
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
        // Unlisted, it stays in the round until the tear-down.
        if (NFailed(result)) ReleaseScannerObject(scanner);
      }
    }
    SysFreeString(ids[static_cast<std::size_t>(i)]);
  }
  return result;
}

// A call was still in flight when the wait for them ran out: it may go on
// using its FPScanner, the module's scanner object and the module's code, so
// none of them goes.
void KeepForCallsInFlight(const std::vector<HNObject>& scanners) {
  KeepScanners(scanners);
  const std::size_t objects = KeepAllScanners();
  const std::size_t modules = KeepScannerModules();
  std::array<char, 256> line{};
  std::snprintf(line.data(), line.size(), text::kCallsStillInFlight, scanners.size(), objects,
                modules);
  OutputDebugStringA(line.data());
}

// Releases what an initialisation or the last uninitialisation set up.
// CreateScanner, the member exports, the modules' callbacks and the reports
// are refused from the start, and those in flight are waited for, bounded,
// as is the poll thread. The scanners are released outside the manager's
// lock: a module's stop waits for its callbacks, which may call the
// manager's exports. When the wait ran out, nothing that a call still in
// flight may use is freed or unloaded.
void TearDown(ScannerManagerState& state) {
  const ULONGLONG deadline = GetTickCount64() + kInFlightWait;
  CallGate& gate = ScannerCallGate();
  bool settled = gate.Close(deadline);
  DeviceMonitor().SetSystemCallback(nullptr, nullptr);
  NList<HNObject> listed{};
  {
    std::lock_guard lock(state.kind.lock);
    state.listening = false;
    // The Ex forms keep their values.
    for (ReportCallbacks* callbacks : {&state.added, &state.removed}) {
      callbacks->narrow = nullptr;
      callbacks->wide = nullptr;
    }
    std::swap(listed, state.kind.devices);
  }
  // The round holds every scanner, listed or not.
  nbase::ListFree(listed);
  settled = DeviceMonitor().Stop(deadline) && settled;
  const std::vector<HNObject> round = EndRound();
  if (settled) {
    for (const HNObject scanner : round) {
      ReleaseScannerObject(scanner);
      LetGo(scanner);
    }
    DeleteAllScanners();
    UnloadScannerModules();
  } else {
    KeepForCallsInFlight(round);
  }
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

// At the process's end, with the manager still initialised: nothing reaches
// the application once `main` returned, and the poll thread ends before the
// modules' statics go (this is registered after the modules loaded).
void StopAtExit() {
  ScannerCallGate().Close(GetTickCount64());
  DeviceMonitor().Stop(GetTickCount64() + kInFlightWait);
}

// From within one of the library's callbacks, which a transition on another
// thread may be waiting for, the transition lock is only tried.
bool EnterTransition(std::unique_lock<std::mutex>& transition) {
  if (CallbackScope::InsideAny()) return transition.try_lock();
  transition.lock();
  return true;
}

// Counts one more reference to a manager that is set up.
bool AddReference(ScannerManagerState& state) {
  std::lock_guard lock(state.kind.lock);
  if (state.kind.referenceCount == 0) return false;
  ++state.kind.referenceCount;
  return true;
}

}  // namespace

ScannerManagerState& ScannerManager() {
  static ScannerManagerState* const state = new ScannerManagerState;
  return *state;
}

NResult InitializeScannerManager(const NWChar* modules) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  if (AddReference(state)) return N_OK;
  std::unique_lock transition(state.kind.transition, std::defer_lock);
  if (!EnterTransition(transition)) {
    return nbase::Fail(N_E_INVALID_OPERATION, text::kManagerInTransition);
  }
  if (AddReference(state)) return N_OK;
  // Installed before the monitor starts, so that an arrival during the set-up
  // waits for the manager's lock and is then either the initial list's or a
  // new scanner.
  DeviceMonitor().SetSystemCallback(nullptr, ScannerManagerReport);
  std::unique_lock lock(state.kind.lock);
  const NResult result = SetUp(state, modules);
  if (NFailed(result)) {
    lock.unlock();
    TearDown(state);
    return result;
  }
  state.listening = true;
  state.kind.referenceCount = 1;
  static std::once_flag stopsAtExit;
  std::call_once(stopsAtExit, [] {
    // Made now: at the process's end the platform may no longer make one.
    ScannerCallGate();
    std::atexit(StopAtExit);
  });
  return N_OK;
}

NResult UninitializeScannerManager() {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  {
    std::lock_guard lock(state.kind.lock);
    if (state.kind.referenceCount == 0) return N_OK;
    if (state.kind.referenceCount > 1) {
      --state.kind.referenceCount;
      return N_OK;
    }
    // The tear-down waits for the callbacks in flight and for the monitor's
    // thread, which runs the reports.
    if (CallbackScope::InsideAny()) {
      return nbase::Fail(N_E_INVALID_OPERATION, text::kUninitializeInCallback);
    }
  }
  std::lock_guard transition(state.kind.transition);
  {
    std::lock_guard lock(state.kind.lock);
    if (state.kind.referenceCount == 0) return N_OK;
    if (--state.kind.referenceCount > 0) return N_OK;
  }
  TearDown(state);
  return N_OK;
}

}  // namespace sensorhub
