// The calls that the last uninitialisation of the scanner manager must not
// tear down under: CreateScanner, which would start the monitor again over
// modules about to be unloaded, and the scanner modules' callbacks into
// FPScanners about to be freed. While the gate is closed they are refused;
// closing it waits, bounded on the platform clock, for those already in.
#pragma once

#include <mutex>

#include "platform/WinTypes.h"

namespace sensorhub {

class CallGate {
 public:
  CallGate();
  ~CallGate();
  CallGate(const CallGate&) = delete;
  CallGate& operator=(const CallGate&) = delete;

  // False while the gate is closed: the call must not go on. Every true is
  // matched by one Leave.
  bool Enter();
  void Leave();
  // Refuses calls from now on, then waits up to `milliseconds` of platform
  // time until none is in; false when some still are.
  bool Close(DWORD milliseconds);
  void Open();

 private:
  std::mutex lock_;
  int inFlight_ = 0;
  bool closed_ = false;
  // Manual reset, signalled while no call is in.
  HANDLE idle_;
};

// One call through the gate for the length of a scope.
class GateEntry {
 public:
  explicit GateEntry(CallGate& gate) : gate_(gate), entered_(gate.Enter()) {}
  ~GateEntry() {
    if (entered_) gate_.Leave();
  }
  GateEntry(const GateEntry&) = delete;
  GateEntry& operator=(const GateEntry&) = delete;

  // Whether the call may go on.
  explicit operator bool() const { return entered_; }

 private:
  CallGate& gate_;
  bool entered_;
};

// The gate of the scanner-support layer, which the scanner manager's last
// uninitialisation closes.
CallGate& ScannerCallGate();

}  // namespace sensorhub
