// The calls that the last uninitialisation of the scanner manager must not
// tear down under: CreateScanner and the member exports, which use modules
// about to be unloaded, the scanner modules' callbacks into FPScanners about
// to be freed, and the device monitor's reports, which change the scanner
// list. While the gate is closed they are refused; closing it waits, bounded
// on the platform clock, for those already in.
//
// Calls are counted by round: a round ends when the gate closes, and a
// round whose calls were given up on stays behind with them, so that a call
// stuck in an earlier round never makes a later close wait.
#pragma once

#include <mutex>

#include "platform/WinTypes.h"

namespace sensorhub {

class CallGate {
 public:
  // The calls of one round.
  struct Round;

  CallGate();
  CallGate(const CallGate&) = delete;
  CallGate& operator=(const CallGate&) = delete;

  // The round the call is counted in; NULL while the gate is closed: the
  // call must not go on. Every round entered is left once (Leave).
  Round* Enter();
  static void Leave(Round* round);
  // Refuses calls from now on, then waits until the platform tick count
  // `deadline` (GetTickCount64) until none of this round is in; false when
  // some still are.
  bool Close(ULONGLONG deadline);
  // Admits calls again, in a new round when the last one did not settle.
  void Open();

 private:
  std::mutex lock_;
  bool closed_ = false;
  Round* round_;
};

// One call through the gate for the length of a scope.
class GateEntry {
 public:
  explicit GateEntry(CallGate& gate) : round_(gate.Enter()) {}
  ~GateEntry() {
    if (round_ != nullptr) CallGate::Leave(round_);
  }
  GateEntry(const GateEntry&) = delete;
  GateEntry& operator=(const GateEntry&) = delete;

  // Whether the call may go on.
  explicit operator bool() const { return round_ != nullptr; }

 private:
  CallGate::Round* round_;
};

// The gate of the scanner-support layer, which the scanner manager's last
// uninitialisation closes; never destroyed, since a call given up on may
// leave it after the process's statics are gone.
CallGate& ScannerCallGate();

// The milliseconds left until `deadline` (GetTickCount64), 0 once it passed.
DWORD MillisecondsUntil(ULONGLONG deadline);

}  // namespace sensorhub
