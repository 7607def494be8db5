#include "monitor/DeviceMonitor.h"

#include <algorithm>

#include "monitor/MonitorWindow.h"
#include "platform/WinError.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "support/CallbackScope.h"
#include "support/ScannerModules.h"

namespace sensorhub {
namespace {

constexpr DWORD kPollPeriod = 1000;
// The unload handler must not hold the process for a poll thread that hangs
// in a module.
constexpr DWORD kUnloadWait = 5000;

}  // namespace

CsslDeviceMonitor::CsslDeviceMonitor()
    : stopEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CsslDeviceMonitor::~CsslDeviceMonitor() {
  // The window belongs to a thread that may be gone: only the thread is
  // stopped here.
  StopThread(kUnloadWait);
  if (list_ != nullptr) list_->Clear();
  if (stopEvent_ != nullptr) CloseHandle(stopEvent_);
}

CsslDeviceMonitor& DeviceMonitor() {
  static CsslDeviceMonitor monitor;
  return monitor;
}

void CsslDeviceMonitor::Start() {
  if (threadId_.load() == GetCurrentThreadId()) return;
  std::lock_guard state(stateLock_);
  if (thread_ != nullptr) return;
  if (window_.load() == nullptr) {
    const HWND window = CreateMonitorWindow();
    window_.store(window);
    for (FPSmmModule& module : ScannerModules()) {
      // A module that cannot take the window is polled instead.
      if (module.SetDeviceStatusHWnd != nullptr &&
          (window == nullptr || module.SetDeviceStatusHWnd(window) < 0)) {
        module.SetDeviceStatusHWnd = nullptr;
      }
    }
  }
  auto list = std::make_unique<IdList>();
  // The initial list: no arrival is reported for it.
  Enumerate(list.get());
  {
    std::lock_guard lock(listLock_);
    if (list_ != nullptr) list_->Clear();
    list_ = std::move(list);
  }
  ResetEvent(stopEvent_);
  DWORD id = 0;
  thread_ = CreateThread(nullptr, 0, PollThread, this, 0, &id);
  if (thread_ != nullptr) threadId_.store(id);
}

void CsslDeviceMonitor::Stop() {
  std::lock_guard state(stateLock_);
  if (thread_ == nullptr) return;
  SetEvent(stopEvent_);
  for (FPSmmModule& module : ScannerModules()) {
    if (module.SetDeviceStatusHWnd != nullptr) module.SetDeviceStatusHWnd(nullptr);
  }
  // The thread ends before the window goes, so that no report is posted to
  // a window whose queue was already emptied.
  StopThread(INFINITE);
  if (const HWND window = window_.exchange(nullptr); window != nullptr) {
    DestroyMonitorWindow(window);
  }
}

void CsslDeviceMonitor::StopThread(DWORD wait) {
  if (thread_ == nullptr) return;
  SetEvent(stopEvent_);
  WaitForSingleObject(thread_, wait);
  CloseHandle(thread_);
  thread_ = nullptr;
  threadId_.store(0);
}

void CsslDeviceMonitor::Enumerate(IdList* into) {
  std::lock_guard lock(listLock_);
  into->count = 0;
  for (const FPSmmModule& module : ScannerModules()) {
    const LONG remaining = kIdCapacity - into->count;
    if (remaining < 1) break;
    BSTR* const next = into->ids.data() + into->count;
    // Entries a module counts but does not write stay NULL.
    std::fill_n(next, remaining, nullptr);
    LONG added = remaining;
    if (module.EnumDeviceIDs(remaining, next, &added) < 0) continue;
    // A count beyond the room given names nothing the module may write.
    added = std::clamp<LONG>(added, 0, remaining);
    std::fill_n(into->polled.data() + into->count, added,
                module.SetDeviceStatusHWnd == nullptr ? 1 : 0);
    into->count += added;
  }
}

bool CsslDeviceMonitor::HasId(BSTR id) {
  Start();
  {
    std::lock_guard lock(listLock_);
    if (list_ != nullptr && list_->Contains(id)) return true;
  }
  auto probe = std::make_unique<IdList>();
  Enumerate(probe.get());
  const bool found = probe->Contains(id);
  probe->Clear();
  return found;
}

BSTR CsslDeviceMonitor::FirstId() {
  std::lock_guard lock(listLock_);
  if (list_ == nullptr || list_->count == 0) return nullptr;
  return SysAllocStringLen(list_->ids[0], SysStringLen(list_->ids[0]));
}

HRESULT CsslDeviceMonitor::EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount) {
  std::lock_guard lock(listLock_);
  if (ids == nullptr || pCount == nullptr || (list_ != nullptr && ids == list_->ids.data())) {
    return E_INVALIDARG;
  }
  const LONG count = list_ == nullptr ? 0 : list_->count;
  *pCount = count;
  if (capacity < count) return E_INVALIDARG;
  for (LONG i = 0; i < count; ++i) {
    ids[i] = SysAllocStringLen(list_->ids[i], SysStringLen(list_->ids[i]));
  }
  return S_OK;
}

LONG CsslDeviceMonitor::DeviceCount() {
  std::lock_guard lock(listLock_);
  return list_ == nullptr ? 0 : list_->count;
}

void CsslDeviceMonitor::SetSystemCallback(void* userData, ScannerSystemCallback callback) {
  {
    std::lock_guard lock(listLock_);
    callback_ = callback;
    userData_ = userData;
  }
  // A report that read the old callback finishes before this returns.
  std::lock_guard report(reportLock_);
}

void CsslDeviceMonitor::Deliver(LONG kind, BSTR id, HWND postedTo) {
  {
    std::lock_guard report(reportLock_);
    ScannerSystemCallback callback = nullptr;
    void* userData = nullptr;
    {
      std::lock_guard lock(listLock_);
      callback = callback_;
      userData = userData_;
    }
    // The window is compared after the callback was read: a stop lets go of
    // the window before a new initialisation installs its callback, so a
    // report that finds its window current cannot reach a later callback.
    const bool current = postedTo == nullptr || window_.load() == postedTo;
    if (callback != nullptr && current) {
      const CallbackScope scope(nullptr);
      callback(userData, kind, id);
    }
  }
  SysFreeString(id);
}

void CsslDeviceMonitor::Report(LONG kind, BSTR copy) {
  if (copy == nullptr) return;
  if (direct_.load()) {
    Deliver(kind, copy);
    return;
  }
  // Without a window the report is dropped; its id must not be lost with it.
  const HWND window = window_.load();
  if (window == nullptr) {
    SysFreeString(copy);
    return;
  }
  PostReport(window, kind, copy);
}

DWORD CsslDeviceMonitor::PollThread(LPVOID self) {
  static_cast<CsslDeviceMonitor*>(self)->Poll();
  return 0;
}

void CsslDeviceMonitor::Poll() {
  // Both made once per run: a poll allocates only the ids it reports.
  auto fresh = std::make_unique<IdList>();
  auto changes = std::make_unique<IdChanges>();
  while (WaitForSingleObject(stopEvent_, kPollPeriod) == WAIT_TIMEOUT) {
    Enumerate(fresh.get());
    // Only this thread replaces the list, so it reads it without the lock.
    CompareIds(*list_, *fresh, changes.get());
    for (LONG i = 0; i < changes->removedCount; ++i) {
      const BSTR id = list_->ids[changes->removed[i]];
      Report(SCANNER_DEVICE_REMOVED, SysAllocStringLen(id, SysStringLen(id)));
    }
    if (changes->removedCount + changes->arrivedCount > 0) {
      std::lock_guard lock(listLock_);
      std::swap(list_, fresh);
    }
    fresh->Clear();
    for (LONG i = 0; i < changes->arrivedCount; ++i) {
      const BSTR id = list_->ids[changes->arrived[i]];
      Report(SCANNER_DEVICE_ARRIVED, SysAllocStringLen(id, SysStringLen(id)));
    }
  }
}

}  // namespace sensorhub
