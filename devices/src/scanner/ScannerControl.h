// What the threads that use one FPScanner share besides its record: the
// locks its record's fields are read and written under, the callbacks in
// flight, and its references.
#pragma once

#include <atomic>
#include <mutex>

#include "support/InFlightCalls.h"

namespace sensorhub {

struct ScannerControl {
  // Start, stop and the release of the scanner object, one at a time; held
  // across the module's call, since a stop joins the capture thread. Never
  // taken from within a scanner callback where it could wait on that very
  // thread (the stops refuse; a start only tries it).
  std::mutex operation;
  // The record's capturing and removed flags and its callbacks with their
  // data; held briefly, never across a call out of the library.
  std::mutex fields;
  // The application's callbacks running, so that replacing one returns only
  // once no call of the old one is in flight.
  InFlightCalls callbacks;
  // The round's reference and one per call on the scanner (ScannerHandles).
  int references = 0;
  // Set when the last uninitialisation gave up on a call in flight and kept
  // the scanner: its callbacks are dropped from then on.
  std::atomic<bool> kept{false};
};

}  // namespace sensorhub
