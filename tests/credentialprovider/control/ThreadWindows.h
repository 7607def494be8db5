// The top-level windows of the test's other threads, found as a person
// would see them on the screen.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "platform/WinThread.h"
#include "platform/WinUser.h"
#include "support/SlowBuild.h"

namespace cptest {

// The visible top-level windows of threads other than the caller's.
inline std::vector<HWND> OtherThreadsWindows() {
  struct Found {
    DWORD self;
    std::vector<HWND> windows;
  } found{GetCurrentThreadId(), {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& into = *reinterpret_cast<Found*>(param);
        if (GetWindowThreadProcessId(window, nullptr) != into.self && IsWindowVisible(window)) {
          into.windows.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// Ten seconds of host time, longer in a slow build.
inline constexpr int kPatienceMs = 10000 * testsupport::kSlowBuildFactor;

// Waits, in host time, until another thread shows a window; the first one,
// or null after the patience. Nothing the platform clock could shorten.
inline HWND AwaitOtherThreadsWindow() {
  for (int attempt = 0; attempt < kPatienceMs; ++attempt) {
    if (const std::vector<HWND> windows = OtherThreadsWindows(); !windows.empty()) {
      return windows.front();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

// Waits, in host time, until what another thread does makes `condition`
// hold; false when it still does not after the patience.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int attempt = 0; attempt < kPatienceMs && !condition(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

}  // namespace cptest
