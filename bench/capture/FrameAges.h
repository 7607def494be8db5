// What each side of the delivery benchmark measures: the process's CPU time,
// and the ages of the frames it delivered (from the moment the camera or the
// file's pacing made a frame due to the moment the caller holds it in RGB).
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/Clock.h"

namespace capturebench {

// CPU seconds (user and system) of every thread of the process, or of the
// calling thread only.
inline double CpuSeconds(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline std::chrono::nanoseconds Now() { return platform::ReadClock().monotonic; }

// Milliseconds at the quantile (0 to 1) of the ages, nearest rank.
inline double AgeQuantileMs(std::vector<std::chrono::nanoseconds> ages, double quantile) {
  if (ages.empty()) return 0;
  const auto rank = static_cast<std::size_t>(quantile * static_cast<double>(ages.size() - 1) + 0.5);
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(rank), ages.end());
  return std::chrono::duration<double, std::milli>(ages[rank]).count();
}

}  // namespace capturebench
