/*
 * Keeps one count of running calls per phase, both guarded by one lock.
 */
#include "support/InFlightCalls.h"

namespace sensorhub {

int InFlightCalls::Begin() {
  std::lock_guard guard(lock_);
  ++inFlight_[phase_];
  return phase_;
}

void InFlightCalls::End(int phase) {
  std::lock_guard guard(lock_);
  if (--inFlight_[phase] == 0) ended_.notify_all();
}

void InFlightCalls::AwaitEarlier() {
  std::lock_guard one(waiting_);
  std::unique_lock guard(lock_);
  const int earlier = phase_;
  phase_ ^= 1;
  // The wait lets go of the lock, so End can still count down.
  ended_.wait(guard, [&] { return inFlight_[earlier] == 0; });
}

}  // namespace sensorhub
