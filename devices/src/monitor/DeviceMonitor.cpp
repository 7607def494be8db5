#include "monitor/DeviceMonitor.h"

#include <algorithm>
#include <memory>

#include "monitor/MonitorWindow.h"
#include "platform/WinError.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinThread.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"
#include "support/ScannerModules.h"

namespace sensorhub {
namespace {

constexpr DWORD kPollPeriod = 1000;

}  // namespace

// One start's poll thread with what it alone changes. Held by the monitor
// while it is the latest run and by its thread, so that a run the monitor
// gave up on lives until its thread ends.
struct CsslDeviceMonitor::PollRun {
  PollRun() : stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~PollRun() {
    list->Clear();
    fresh->Clear();
    if (stop != nullptr) CloseHandle(stop);
    if (thread != nullptr) CloseHandle(thread);
  }
  PollRun(const PollRun&) = delete;
  PollRun& operator=(const PollRun&) = delete;

  void Hold() { ++holders; }
  void LetGo() {
    if (--holders == 0) delete this;
  }

  std::atomic<int> holders{1};
  // Manual reset.
  HANDLE stop;
  HANDLE thread = nullptr;
  // The current ids, replaced under the list lock by this run's thread.
  std::unique_ptr<IdList> list = std::make_unique<IdList>();
  // The thread's enumeration and comparison, made once per run so that a
  // poll allocates only the ids it reports.
  std::unique_ptr<IdList> fresh = std::make_unique<IdList>();
  IdChanges changes;
};

namespace {

// The run whose thread this is; none on other threads.
thread_local const void* pollRunOfThread = nullptr;

}  // namespace

CsslDeviceMonitor& DeviceMonitor() {
  static CsslDeviceMonitor* const monitor = new CsslDeviceMonitor;
  return *monitor;
}

void CsslDeviceMonitor::Start() {
  if (pollRunOfThread != nullptr) return;
  std::lock_guard state(stateLock_);
  if (running_) return;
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
  auto* run = new PollRun;
  // The initial list: no arrival is reported for it.
  Enumerate(run->list.get());
  {
    // Published first: the thread's reports are delivered only for the
    // monitor's run.
    std::lock_guard lock(listLock_);
    if (run_ != nullptr) run_->LetGo();
    run_ = run;
    running_ = true;
  }
  run->Hold();
  run->thread = CreateThread(nullptr, 0, PollThread, run, 0, nullptr);
  if (run->thread != nullptr) return;
  run->LetGo();
  std::lock_guard lock(listLock_);
  running_ = false;
}

bool CsslDeviceMonitor::Stop(ULONGLONG deadline) {
  std::lock_guard state(stateLock_);
  // Only Start replaces the run, and it waits for this stop.
  PollRun* run = nullptr;
  {
    std::lock_guard lock(listLock_);
    if (!running_) return true;
    // From now on nothing the run reports reaches a callback.
    running_ = false;
    run = run_;
  }
  SetEvent(run->stop);
  for (FPSmmModule& module : ScannerModules()) {
    if (module.SetDeviceStatusHWnd != nullptr) module.SetDeviceStatusHWnd(nullptr);
  }
  // The thread ends before the window goes, so that no report is posted to
  // a window whose queue was already emptied.
  const bool ended = WaitForSingleObject(run->thread, MillisecondsUntil(deadline)) == WAIT_OBJECT_0;
  if (const HWND window = window_.exchange(nullptr); window != nullptr) {
    DestroyMonitorWindow(window);
  }
  return ended;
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
    if (run_ != nullptr && run_->list->Contains(id)) return true;
  }
  auto probe = std::make_unique<IdList>();
  Enumerate(probe.get());
  const bool found = probe->Contains(id);
  probe->Clear();
  return found;
}

BSTR CsslDeviceMonitor::FirstId() {
  std::lock_guard lock(listLock_);
  if (run_ == nullptr || run_->list->count == 0) return nullptr;
  const BSTR first = run_->list->ids[0];
  return SysAllocStringLen(first, SysStringLen(first));
}

HRESULT CsslDeviceMonitor::EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount) {
  std::lock_guard lock(listLock_);
  const IdList* list = run_ == nullptr ? nullptr : run_->list.get();
  if (ids == nullptr || pCount == nullptr || (list != nullptr && ids == list->ids.data())) {
    return E_INVALIDARG;
  }
  const LONG count = list == nullptr ? 0 : list->count;
  *pCount = count;
  if (capacity < count) return E_INVALIDARG;
  for (LONG i = 0; i < count; ++i) {
    ids[i] = SysAllocStringLen(list->ids[i], SysStringLen(list->ids[i]));
  }
  return S_OK;
}

LONG CsslDeviceMonitor::DeviceCount() {
  std::lock_guard lock(listLock_);
  return run_ == nullptr ? 0 : run_->list->count;
}

void CsslDeviceMonitor::SetSystemCallback(void* userData, ScannerSystemCallback callback) {
  std::lock_guard lock(listLock_);
  callback_ = callback;
  userData_ = userData;
}

void CsslDeviceMonitor::Deliver(LONG kind, BSTR id, HWND postedTo) {
  Send(nullptr, kind, id, postedTo);
}

void CsslDeviceMonitor::Send(const PollRun* from, LONG kind, BSTR id, HWND postedTo) {
  const GateEntry entry(ScannerCallGate());
  ScannerSystemCallback callback = nullptr;
  void* userData = nullptr;
  int phase = 0;
  {
    std::lock_guard lock(listLock_);
    // A stop lets go of the window and the run before a new initialisation
    // installs its callback, so a report from a window or run that is still
    // the monitor's cannot reach a later callback.
    const bool current = from == nullptr ? postedTo == nullptr || window_.load() == postedTo
                                         : running_ && run_ == from;
    if (entry && current && callback_ != nullptr) {
      callback = callback_;
      userData = userData_;
      phase = reports_.Begin();
    }
  }
  if (callback != nullptr) {
    const CallbackScope scope(CallbackScope::Kind::kReport);
    callback(userData, kind, id);
    reports_.End(phase);
  }
  SysFreeString(id);
}

void CsslDeviceMonitor::Report(const PollRun& run, LONG kind, BSTR copy) {
  if (copy == nullptr) return;
  if (direct_.load()) {
    Send(&run, kind, copy, nullptr);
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

DWORD CsslDeviceMonitor::PollThread(LPVOID parameter) {
  auto* run = static_cast<PollRun*>(parameter);
  pollRunOfThread = run;
  DeviceMonitor().Poll(*run);
  run->LetGo();
  return 0;
}

void CsslDeviceMonitor::Poll(PollRun& run) {
  while (WaitForSingleObject(run.stop, kPollPeriod) == WAIT_TIMEOUT) {
    Enumerate(run.fresh.get());
    // Only this thread replaces the run's list, so it reads it without the
    // lock.
    CompareIds(*run.list, *run.fresh, &run.changes);
    for (LONG i = 0; i < run.changes.removedCount; ++i) {
      const BSTR id = run.list->ids[run.changes.removed[i]];
      Report(run, SCANNER_DEVICE_REMOVED, SysAllocStringLen(id, SysStringLen(id)));
    }
    if (run.changes.removedCount + run.changes.arrivedCount > 0) {
      std::lock_guard lock(listLock_);
      std::swap(run.list, run.fresh);
    }
    run.fresh->Clear();
    for (LONG i = 0; i < run.changes.arrivedCount; ++i) {
      const BSTR id = run.list->ids[run.changes.arrived[i]];
      Report(run, SCANNER_DEVICE_ARRIVED, SysAllocStringLen(id, SysStringLen(id)));
    }
  }
}

}  // namespace sensorhub
