// Waiting for another thread's work, in host time: no platform clock can
// hurry a thread that has work to do.
#pragma once

#include <chrono>
#include <functional>

namespace winlogonscreen {

// Polls `done` every host millisecond until it holds (true) or `limit` has
// passed (false).
bool AwaitInHostTime(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace winlogonscreen
