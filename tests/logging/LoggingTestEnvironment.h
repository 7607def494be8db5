// What every logging test that touches the platform runs in: its own
// platform root as the current folder (where the bail-out file lands), UTC as
// the local time zone, the chosen regional settings, the virtual clock
// standing at 2024-03-09 14:03:07.045123 UTC, and captured diagnostics.
#pragma once

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/WinTime.h"
#include "support/DiagnosticCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"

namespace logging::test {

// 2024-03-09 14:03:07.045123 UTC.
inline constexpr std::chrono::nanoseconds kFixedTime =
    std::chrono::seconds(1709992987) + std::chrono::microseconds(45123);

class ScopedTestEnvironment {
 public:
  explicit ScopedTestEnvironment(const char* locale = "en-US")
      : timeZone_("TZ", "UTC"),
        locale_(platform::kLocaleVariable, locale),
        previousFolder_(std::filesystem::current_path()) {
    tzset();
    std::filesystem::current_path(root_.Path());
    platform::UseVirtualClock();
    platform::SetWallClock(kFixedTime);
  }
  ~ScopedTestEnvironment() {
    platform::UseRealClock();
    std::filesystem::current_path(previousFolder_);
  }
  ScopedTestEnvironment(const ScopedTestEnvironment&) = delete;
  ScopedTestEnvironment& operator=(const ScopedTestEnvironment&) = delete;

  std::string PathOf(const std::string& name) const { return root_.Path() + "/" + name; }
  testsupport::DiagnosticCapture& diagnostics() { return diagnostics_; }

 private:
  testsupport::ScopedPlatformRoot root_;
  testsupport::ScopedEnvironment timeZone_;
  testsupport::ScopedEnvironment locale_;
  std::filesystem::path previousFolder_;
  testsupport::DiagnosticCapture diagnostics_;
};

// A local time on 2024-03-09.
inline SYSTEMTIME At(WORD hour, WORD minute, WORD second, WORD milliseconds) {
  SYSTEMTIME time{};
  time.wYear = 2024;
  time.wMonth = 3;
  time.wDay = 9;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = milliseconds;
  return time;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace logging::test
