// CsslDeviceMonitor: the process's one watcher of fingerprint-scanner
// devices. It keeps the ids that the loaded modules report and, while it
// runs, a poll thread re-enumerates them every 1000 ms of platform time and
// reports the polled devices that arrived (kind 0) or left (kind 1) to the
// system callback: directly from the poll thread, or as
// SCANNER_MONITOR_MESSAGE through the message-only window, whose thread
// pumps messages.
//
// Locks: the list lock guards the id list, every enumeration of the modules
// and the system callback; the report lock is held while a report runs the
// callback, so that replacing the callback waits for a report in flight
// (the manager frees the scanners a report may use right after).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "ScannerModule.h"
#include "monitor/IdList.h"
#include "platform/WinUser.h"

namespace sensorhub {

class CsslDeviceMonitor {
 public:
  CsslDeviceMonitor();
  // At library unload: stops a monitor still running, waiting for the poll
  // thread at most kUnloadWait.
  virtual ~CsslDeviceMonitor();
  CsslDeviceMonitor(const CsslDeviceMonitor&) = delete;
  CsslDeviceMonitor& operator=(const CsslDeviceMonitor&) = delete;

  // Idempotent; a call from the poll thread itself (a report that opens a
  // scanner) finds it running.
  void Start();
  // Ends the poll thread, detaches the modules and destroys the window on
  // its own thread (queued reports' ids freed).
  void Stop();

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

  // Returns once no report runs the previous callback (unless called from
  // within that report).
  void SetSystemCallback(void* userData, ScannerSystemCallback callback);
  void SetDirectCallbacks(LONG flag) { direct_.store(flag != 0); }

  // Runs the system callback with the report and frees the id. A report
  // taken from the queue of `postedTo` reaches the callback only while that
  // window is the monitor's: a stop on another thread lets go of the window
  // and leaves it to its own thread, which frees the reports still queued.
  void Deliver(LONG kind, BSTR id, HWND postedTo = nullptr);

 private:
  static DWORD PollThread(LPVOID self);
  void Poll();
  void Report(LONG kind, BSTR copy);
  void StopThread(DWORD wait);

  // Start and Stop.
  std::mutex stateLock_;
  // A critical section is recursive: a module may enumerate from within.
  std::recursive_mutex listLock_;
  std::recursive_mutex reportLock_;
  HANDLE stopEvent_ = nullptr;
  HANDLE thread_ = nullptr;
  std::atomic<DWORD> threadId_ = 0;
  std::atomic<HWND> window_ = nullptr;
  std::unique_ptr<IdList> list_;
  ScannerSystemCallback callback_ = nullptr;
  void* userData_ = nullptr;
  std::atomic<bool> direct_ = true;
};

CsslDeviceMonitor& DeviceMonitor();

}  // namespace sensorhub
