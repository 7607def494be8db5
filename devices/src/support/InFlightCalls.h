// Calls that read a value (a callback and its data) and use it after they
// let go of the lock that guards it. Whoever replaces the value can wait
// until every call that may still use the old one has ended, so that, for
// example, the data of a cleared callback can be freed at once.
//
// Calls are counted in two alternating phases: a wait starts a new phase
// for the calls that begin after it, and waits for the old phase to empty,
// so calls that keep coming never hold it up.
#pragma once

#include <array>
#include <condition_variable>
#include <mutex>

namespace sensorhub {

class InFlightCalls {
 public:
  // Under the caller's reading of the value: the phase the call counts in.
  int Begin();
  void End(int phase);
  // After the value was replaced: returns once every call that began before
  // has ended. Never from within such a call (it would wait for itself).
  void AwaitEarlier();

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  std::array<int, 2> inFlight_{};
  int phase_ = 0;
  // One wait at a time: a second one would reopen the phase the first one
  // waits on.
  std::mutex waiting_;
};

}  // namespace sensorhub
