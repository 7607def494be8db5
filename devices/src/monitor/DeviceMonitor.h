// CsslDeviceMonitor: the process's one watcher of fingerprint-scanner
// devices. It keeps the ids that the loaded modules report and, while it
// runs, a poll thread re-enumerates them every 1000 ms of platform time and
// reports the polled devices that arrived (kind 0) or left (kind 1) to the
// system callback: directly from the poll thread, or as
// SCANNER_MONITOR_MESSAGE through the message-only window, whose thread
// pumps messages.
//
// Reports pass the scanners' call gate (support/CallGate.h), so that the
// manager's last uninitialisation refuses new ones and waits, bounded, for
// one in flight. Nothing is locked while a report runs: a report that takes
// long (a removal stops a scanner, whose capture thread may wait for the
// thread that tears down) holds up no one who does not wait for it.
//
// Each start begins a run of its own (its thread, stop event and id list):
// a stop that gives up on a thread still in a report leaves that run to end
// by itself, and nothing it reports afterwards reaches a callback.
#pragma once

#include <atomic>
#include <mutex>

#include "ScannerModule.h"
#include "monitor/IdList.h"
#include "platform/WinUser.h"
#include "support/InFlightCalls.h"

namespace sensorhub {

class CsslDeviceMonitor {
 public:
  CsslDeviceMonitor() = default;
  CsslDeviceMonitor(const CsslDeviceMonitor&) = delete;
  CsslDeviceMonitor& operator=(const CsslDeviceMonitor&) = delete;

  // Idempotent; a call from a poll thread itself (a report that opens a
  // scanner) finds the monitor running.
  void Start();
  // Ends the poll thread, waiting for it until the platform tick count
  // `deadline` (GetTickCount64), detaches the modules and destroys the
  // window on its own thread (queued reports' ids freed). False when the
  // thread had not ended by then: it ends by itself, reporting nothing more.
  bool Stop(ULONGLONG deadline);

  // Fills `into` from every module in load order (with the polled flags),
  // at most kIdCapacity ids; a failing module adds nothing.
  void Enumerate(IdList* into);

  // Starts the monitor; then whether a module reports the id (letter case
  // ignored): the list first, then, on a miss, one fresh enumeration, since
  // devices of status-window modules never enter the list.
  bool HasId(BSTR id);
  // A copy of the first listed id; NULL when none is listed.
  BSTR FirstId();

  HRESULT EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount);
  LONG DeviceCount();

  void SetSystemCallback(void* userData, ScannerSystemCallback callback);
  // Returns once no report runs a callback that was stored before.
  void AwaitReports() { reports_.AwaitEarlier(); }
  void SetDirectCallbacks(LONG flag) { direct_.store(flag != 0); }

  // Runs the system callback with the report and frees the id. A report
  // taken from the queue of `postedTo` reaches the callback only while that
  // window is the monitor's; one from a poll run only while that run is the
  // monitor's.
  void Deliver(LONG kind, BSTR id, HWND postedTo = nullptr);

 private:
  struct PollRun;

  static DWORD PollThread(LPVOID run);
  void Poll(PollRun& run);
  void Report(const PollRun& run, LONG kind, BSTR copy);
  void Send(const PollRun* from, LONG kind, BSTR id, HWND postedTo);

  // Start and Stop.
  std::mutex stateLock_;
  // A critical section is recursive: a module may enumerate from within.
  // Guards the run's list, every enumeration and the system callback.
  std::recursive_mutex listLock_;
  // The latest run, whose list the exports read (one of its holds);
  // `running_` while its thread is the monitor's.
  PollRun* run_ = nullptr;
  bool running_ = false;
  std::atomic<HWND> window_ = nullptr;
  ScannerSystemCallback callback_ = nullptr;
  void* userData_ = nullptr;
  InFlightCalls reports_;
  std::atomic<bool> direct_ = true;
};

// Never destroyed: an abandoned poll thread may end after the process's
// statics are gone.
CsslDeviceMonitor& DeviceMonitor();

}  // namespace sensorhub
