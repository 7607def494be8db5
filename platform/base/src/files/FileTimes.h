// FILETIME, the 100-nanosecond intervals since 1601-01-01 UTC, from Unix time.
#pragma once

#include <cstdint>

#include "platform/WinTime.h"

namespace platform {

inline FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  // 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
  constexpr std::int64_t kUnixEpoch = 116444736000000000;
  const auto intervals = static_cast<std::uint64_t>(seconds * 10'000'000 + nanoseconds / 100 + kUnixEpoch);
  return FILETIME{static_cast<DWORD>(intervals), static_cast<DWORD>(intervals >> 32)};
}

}  // namespace platform
