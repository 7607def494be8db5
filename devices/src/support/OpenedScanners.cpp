#include "support/OpenedScanners.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "monitor/DeviceMonitor.h"
#include "platform/WinError.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"
#include "support/IdText.h"
#include "support/KeptForever.h"
#include "support/ScannerModules.h"

namespace sensorhub {
namespace {

struct OpenedState {
  // Recursive: a module may report, and the report open, from within Open.
  std::recursive_mutex lock;
  std::vector<ScannerImpl*> scanners;
  ScannerImpl* defaultScanner = nullptr;
};

OpenedState& Opened() {
  static OpenedState state;
  return state;
}

bool IsListed(const OpenedState& state, ScannerImpl* handle) {
  return std::find(state.scanners.begin(), state.scanners.end(), handle) != state.scanners.end();
}

// The listed scanner whose device id equals `id`, letter case ignored.
ScannerImpl* FindById(const OpenedState& state, BSTR id) {
  for (ScannerImpl* scanner : state.scanners) {
    BSTR own = nullptr;
    const bool same = scanner->table->GetDeviceID(scanner, &own) >= 0 && SameIdIgnoringCase(own, id);
    SysFreeString(own);
    if (same) return scanner;
  }
  return nullptr;
}

// The first module in load order that serves the id makes the object.
ScannerImpl* CreateObject(BSTR id) {
  for (const FPSmmModule& module : ScannerModules()) {
    if (module.CheckID(id) < 0) continue;
    ScannerImpl* scanner = nullptr;
    module.CreateScannerImpl(&scanner);
    return scanner;
  }
  return nullptr;
}

HRESULT MakeScanner(OpenedState& state, BSTR id, ScannerImpl** pHandle) {
  ScannerImpl* scanner = CreateObject(id);
  if (scanner == nullptr) return E_UNEXPECTED;
  const HRESULT opened = scanner->table->Open(scanner, id);
  if (opened < 0) {
    scanner->table->DeleteThis(scanner, 1);
    return opened;
  }
  try {
    state.scanners.push_back(scanner);
  } catch (const std::bad_alloc&) {
    scanner->table->DeleteThis(scanner, 1);
    return E_OUTOFMEMORY;
  }
  *pHandle = scanner;
  return opened;
}

HRESULT OpenListed(OpenedState& state, BSTR id, ScannerImpl** pHandle) {
  if (!DeviceMonitor().HasId(id)) return FPSS_E_DEVICE_NOT_LISTED;
  if (ScannerImpl* found = FindById(state, id); found != nullptr) {
    *pHandle = found;
    return S_OK;
  }
  const HRESULT made = MakeScanner(state, id, pHandle);
  // Whether or not an object was made, direct callbacks are on afterwards.
  UseDirectCallbacks(1);
  return made;
}

// Empties the list and forgets the default scanner; the caller has them.
std::vector<ScannerImpl*> TakeAllScanners() {
  OpenedState& state = Opened();
  std::vector<ScannerImpl*> scanners;
  std::lock_guard lock(state.lock);
  scanners.swap(state.scanners);
  state.defaultScanner = nullptr;
  return scanners;
}

}  // namespace

HRESULT OpenScanner(BSTR id, ScannerImpl** pHandle) {
  if (pHandle == nullptr) return E_POINTER;
  // Refused while the scanners' last uninitialisation runs: the modules
  // that would make the object are about to go.
  const GateEntry entry(ScannerCallGate());
  if (!entry) return E_UNEXPECTED;
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  if (id != nullptr && SysStringLen(id) != 0) return OpenListed(state, id, pHandle);
  DeviceMonitor().Start();
  BSTR first = DeviceMonitor().FirstId();
  const HRESULT result = first == nullptr ? FPSS_E_NO_DEVICE : OpenListed(state, first, pHandle);
  SysFreeString(first);
  return result;
}

HRESULT LookUpScanner(ScannerImpl* handle, ScannerImpl** pScanner) {
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  if (handle == nullptr) {
    if (state.defaultScanner == nullptr) {
      ScannerImpl* made = nullptr;
      if (OpenScanner(nullptr, &made) < 0) return E_HANDLE;
      state.defaultScanner = made;
    }
    *pScanner = state.defaultScanner;
    return S_OK;
  }
  if (!IsListed(state, handle)) return E_HANDLE;
  *pScanner = handle;
  return S_OK;
}

HRESULT ReleaseScanner(ScannerImpl* handle) {
  if (CallbackScope::InsideCallbackOf(handle)) return E_UNEXPECTED;
  OpenedState& state = Opened();
  {
    std::lock_guard lock(state.lock);
    const auto found = std::find(state.scanners.begin(), state.scanners.end(), handle);
    if (found == state.scanners.end()) return E_HANDLE;
    state.scanners.erase(found);
    if (state.defaultScanner == handle) state.defaultScanner = nullptr;
  }
  // Outside the lock: a module's stop waits for its callbacks, which may
  // open scanners.
  handle->table->StopCapturing(handle);
  handle->table->DeleteThis(handle, 1);
  return S_OK;
}

void ForEachScannerUseDirectCallbacks(LONG flag) {
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  for (ScannerImpl* scanner : state.scanners) scanner->table->UseDirectCallbacks(scanner, flag);
}

void DeleteAllScanners() {
  // Outside the lock, as in ReleaseScanner.
  for (ScannerImpl* scanner : TakeAllScanners()) scanner->table->DeleteThis(scanner, 1);
}

std::size_t KeepAllScanners() {
  std::vector<ScannerImpl*> scanners = TakeAllScanners();
  const std::size_t count = scanners.size();
  KeptForever<ScannerImpl*>::Keep(std::move(scanners));
  return count;
}

}  // namespace sensorhub
