/*
 * Tests the condition before the deadline, so even a zero or negative limit gives it one try;
 * wall-clock changes have no effect.
 */
#include "src/HostTimeWait.h"

#include <thread>

namespace winlogonscreen {

bool AwaitInHostTime(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace winlogonscreen
