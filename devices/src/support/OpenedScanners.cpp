#include "support/OpenedScanners.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "monitor/DeviceMonitor.h"
#include "platform/WinError.h"
#include "support/CallbackScope.h"
#include "support/IdText.h"
#include "support/KeptForever.h"
#include "support/ScannerModules.h"

namespace sensorhub {

struct OpenedScanner {
  ScannerImpl* object = nullptr;
  int applicationOwners = 0;
  int managerOwners = 0;
  // Member calls running on the object, under the calls lock.
  int calls = 0;

  int& OwnersOf(ScannerOwner owner) {
    return owner == ScannerOwner::kApplication ? applicationOwners : managerOwners;
  }
};

namespace {

struct OpenedState {
  // Recursive: a module may report, and the report open, from within Open.
  std::recursive_mutex lock;
  std::vector<std::unique_ptr<OpenedScanner>> scanners;
  ScannerImpl* defaultScanner = nullptr;
  // The member calls' counts; taken after `lock` where both are.
  std::mutex callsLock;
  std::condition_variable callEnded;
};

// Never destroyed: a call given up on by the last uninitialisation may end
// after the process's statics are gone.
OpenedState& Opened() {
  static OpenedState* const state = new OpenedState;
  return *state;
}

OpenedScanner* Find(const OpenedState& state, const ScannerImpl* object) {
  for (const std::unique_ptr<OpenedScanner>& opened : state.scanners) {
    if (opened->object == object) return opened.get();
  }
  return nullptr;
}

// The listed scanner whose device id equals `id`, letter case ignored.
OpenedScanner* FindById(const OpenedState& state, BSTR id) {
  for (const std::unique_ptr<OpenedScanner>& opened : state.scanners) {
    ScannerImpl* object = opened->object;
    BSTR own = nullptr;
    const bool same = object->table->GetDeviceID(object, &own) >= 0 && SameIdIgnoringCase(own, id);
    SysFreeString(own);
    if (same) return opened.get();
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

HRESULT MakeScanner(OpenedState& state, BSTR id, ScannerOwner owner, ScannerImpl** pHandle) {
  ScannerImpl* object = CreateObject(id);
  if (object == nullptr) return E_UNEXPECTED;
  const HRESULT opened = object->table->Open(object, id);
  if (opened < 0) {
    object->table->DeleteThis(object, 1);
    return opened;
  }
  try {
    auto entry = std::make_unique<OpenedScanner>();
    entry->object = object;
    entry->OwnersOf(owner) = 1;
    state.scanners.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    object->table->DeleteThis(object, 1);
    return E_OUTOFMEMORY;
  }
  *pHandle = object;
  return opened;
}

HRESULT OpenListed(OpenedState& state, BSTR id, ScannerOwner owner, ScannerImpl** pHandle) {
  if (!DeviceMonitor().HasId(id)) return FPSS_E_DEVICE_NOT_LISTED;
  if (OpenedScanner* found = FindById(state, id); found != nullptr) {
    ++found->OwnersOf(owner);
    *pHandle = found->object;
    return S_OK;
  }
  const HRESULT made = MakeScanner(state, id, owner, pHandle);
  // Whether or not an object was made, direct callbacks are on afterwards.
  UseDirectCallbacks(1);
  return made;
}

// Takes the entry out of the list; the caller has it.
std::unique_ptr<OpenedScanner> Unlist(OpenedState& state, OpenedScanner* opened) {
  const auto found = std::find_if(
      state.scanners.begin(), state.scanners.end(),
      [opened](const std::unique_ptr<OpenedScanner>& entry) { return entry.get() == opened; });
  std::unique_ptr<OpenedScanner> entry = std::move(*found);
  state.scanners.erase(found);
  if (state.defaultScanner == entry->object) state.defaultScanner = nullptr;
  return entry;
}

// Waits until no member call runs on an entry no longer listed.
void AwaitCalls(OpenedState& state, const OpenedScanner& opened) {
  std::unique_lock calls(state.callsLock);
  state.callEnded.wait(calls, [&opened] { return opened.calls == 0; });
}

// Empties the list and forgets the default scanner; the caller has them.
std::vector<ScannerImpl*> TakeAllScanners() {
  OpenedState& state = Opened();
  std::vector<ScannerImpl*> objects;
  std::lock_guard lock(state.lock);
  for (const std::unique_ptr<OpenedScanner>& opened : state.scanners) objects.push_back(opened->object);
  state.scanners.clear();
  state.defaultScanner = nullptr;
  return objects;
}

}  // namespace

HRESULT OpenScanner(BSTR id, ScannerOwner owner, ScannerImpl** pHandle) {
  if (pHandle == nullptr) return E_POINTER;
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  if (id != nullptr && SysStringLen(id) != 0) return OpenListed(state, id, owner, pHandle);
  DeviceMonitor().Start();
  BSTR first = DeviceMonitor().FirstId();
  const HRESULT result =
      first == nullptr ? FPSS_E_NO_DEVICE : OpenListed(state, first, owner, pHandle);
  SysFreeString(first);
  return result;
}

HRESULT ReleaseScanner(ScannerImpl* handle, ScannerOwner owner) {
  OpenedState& state = Opened();
  std::unique_lock lock(state.lock);
  OpenedScanner* opened = Find(state, handle);
  if (opened == nullptr || opened->OwnersOf(owner) == 0) return E_HANDLE;
  const bool last = opened->applicationOwners + opened->managerOwners == 1;
  if (last && CallbackScope::InsideScannerCallback()) return E_UNEXPECTED;
  --opened->OwnersOf(owner);
  if (owner == ScannerOwner::kApplication && state.defaultScanner == handle) {
    state.defaultScanner = nullptr;
  }
  if (!last) return S_OK;
  const std::unique_ptr<OpenedScanner> entry = Unlist(state, opened);
  lock.unlock();
  // Outside the lock: a call may wait for the list (a module's stop waits
  // for its callbacks, which may open scanners).
  AwaitCalls(state, *entry);
  handle->table->StopCapturing(handle);
  handle->table->DeleteThis(handle, 1);
  return S_OK;
}

ScannerCall::ScannerCall(ScannerImpl* handle) {
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  if (handle == nullptr) {
    if (state.defaultScanner == nullptr &&
        OpenScanner(nullptr, ScannerOwner::kApplication, &state.defaultScanner) < 0) {
      state.defaultScanner = nullptr;
      return;
    }
    handle = state.defaultScanner;
  }
  opened_ = Find(state, handle);
  if (opened_ == nullptr) return;
  std::lock_guard calls(state.callsLock);
  ++opened_->calls;
  object_ = handle;
}

ScannerCall::~ScannerCall() {
  if (opened_ == nullptr) return;
  OpenedState& state = Opened();
  std::lock_guard calls(state.callsLock);
  if (--opened_->calls == 0) state.callEnded.notify_all();
}

void ForEachScannerUseDirectCallbacks(LONG flag) {
  OpenedState& state = Opened();
  std::lock_guard lock(state.lock);
  for (const std::unique_ptr<OpenedScanner>& opened : state.scanners) {
    opened->object->table->UseDirectCallbacks(opened->object, flag);
  }
}

void DeleteAllScanners() {
  // Outside the lock, as in ReleaseScanner.
  for (ScannerImpl* object : TakeAllScanners()) object->table->DeleteThis(object, 1);
}

std::size_t KeepAllScanners() {
  std::vector<ScannerImpl*> objects = TakeAllScanners();
  const std::size_t count = objects.size();
  KeptForever<ScannerImpl*>::Keep(std::move(objects));
  return count;
}

}  // namespace sensorhub
