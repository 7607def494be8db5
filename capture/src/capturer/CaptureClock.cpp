#include "capturer/CaptureClock.h"

#include "platform/WinTime.h"

namespace capture {

std::int64_t PerformanceCounter() {
  LARGE_INTEGER value{};
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

std::int64_t PerformanceFrequency() {
  LARGE_INTEGER value{};
  QueryPerformanceFrequency(&value);
  return value.QuadPart;
}

std::uint64_t Microseconds(std::uint64_t counter, std::uint64_t frequency) {
  if (frequency == 0) return 0;
  constexpr std::uint64_t kPerSecond = 1'000'000;
  // The remainder is below the frequency, which a frame may give as any
  // 64-bit value, so its product is formed in 128 bits.
  const auto fraction =
      static_cast<unsigned __int128>(counter % frequency) * kPerSecond / frequency;
  return counter / frequency * kPerSecond + static_cast<std::uint64_t>(fraction);
}

std::uint64_t NowMicroseconds() {
  return Microseconds(static_cast<std::uint64_t>(PerformanceCounter()),
                      static_cast<std::uint64_t>(PerformanceFrequency()));
}

}  // namespace capture
