#include "platform/Clock.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {

using std::chrono::nanoseconds;

nanoseconds HostMonotonic() { return std::chrono::steady_clock::now().time_since_epoch(); }
nanoseconds HostWall() { return std::chrono::system_clock::now().time_since_epoch(); }

// elapsed × factor, saturated instead of overflowing for absurd factors.
nanoseconds Scale(nanoseconds elapsed, double factor) {
  const long double scaled = static_cast<long double>(elapsed.count()) * factor;
  constexpr auto kMax = std::numeric_limits<nanoseconds::rep>::max();
  if (scaled >= static_cast<long double>(kMax)) return nanoseconds(kMax);
  return nanoseconds(static_cast<nanoseconds::rep>(scaled));
}

class PlatformClock {
 public:
  ClockReading Read() {
    std::lock_guard lock(mutex_);
    return ReadLocked();
  }

  void SetMode(ClockMode mode, double factor) {
    std::lock_guard lock(mutex_);
    const ClockReading now = ReadLocked();
    mode_ = mode;
    factor_ = factor;
    if (mode == ClockMode::Real) {
      // Monotonic time goes on from where it stands; wall time is the host's again.
      monotonicShift_ = now.monotonic - HostMonotonic();
      wallShift_ = nanoseconds::zero();
    } else {
      hostAnchor_ = HostMonotonic();
      monotonicAnchor_ = now.monotonic;
      wallShift_ = now.sinceUnixEpoch - now.monotonic;
    }
  }

  ClockMode Mode() {
    std::lock_guard lock(mutex_);
    return mode_;
  }

  // Lets `duration` of platform time pass: in virtual mode by advancing the
  // clock at once; otherwise returns the host time the caller must sleep.
  nanoseconds Pass(nanoseconds duration) {
    std::lock_guard lock(mutex_);
    if (mode_ == ClockMode::Virtual) monotonicAnchor_ += duration;
    return HostTimeLocked(duration);
  }

  nanoseconds HostTime(nanoseconds duration) {
    std::lock_guard lock(mutex_);
    return HostTimeLocked(duration);
  }

  void Advance(nanoseconds by) {
    std::lock_guard lock(mutex_);
    if (mode_ == ClockMode::Real) {
      monotonicShift_ += by;
      wallShift_ += by;
    } else {
      monotonicAnchor_ += by;
    }
  }

  void SetWall(nanoseconds sinceUnixEpoch) {
    std::lock_guard lock(mutex_);
    wallShift_ = sinceUnixEpoch - (mode_ == ClockMode::Real ? HostWall() : ReadLocked().monotonic);
  }

  void SetTickOffset(std::int64_t milliseconds) {
    std::lock_guard lock(mutex_);
    tickOffset_ = milliseconds;
  }

 private:
  nanoseconds HostTimeLocked(nanoseconds duration) const {
    switch (mode_) {
      case ClockMode::Real: return duration;
      case ClockMode::Scaled: return Scale(duration, 1.0 / factor_);
      case ClockMode::Virtual: break;
    }
    return nanoseconds::zero();
  }

  ClockReading ReadLocked() const {
    ClockReading reading{};
    switch (mode_) {
      case ClockMode::Real:
        reading.monotonic = HostMonotonic() + monotonicShift_;
        reading.sinceUnixEpoch = HostWall() + wallShift_;
        break;
      case ClockMode::Scaled:
        reading.monotonic = monotonicAnchor_ + Scale(HostMonotonic() - hostAnchor_, factor_);
        reading.sinceUnixEpoch = reading.monotonic + wallShift_;
        break;
      case ClockMode::Virtual:
        reading.monotonic = monotonicAnchor_;
        reading.sinceUnixEpoch = reading.monotonic + wallShift_;
        break;
    }
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(reading.monotonic).count();
    reading.tickCount = static_cast<std::uint64_t>(milliseconds) +
                        static_cast<std::uint64_t>(tickOffset_);
    return reading;
  }

  std::mutex mutex_;
  ClockMode mode_ = ClockMode::Real;
  double factor_ = 1.0;
  // Real mode: platform time = host time + shift.
  nanoseconds monotonicShift_{};
  // Real mode: wall = host wall + shift; other modes: wall = monotonic + shift.
  nanoseconds wallShift_{};
  // Scaled and virtual mode: the host and platform monotonic times at the
  // moment the mode was set (or, in virtual mode, last advanced).
  nanoseconds hostAnchor_{};
  nanoseconds monotonicAnchor_{};
  std::int64_t tickOffset_ = 0;
};

// Never destroyed: threads sleep and wait on it while the process's statics
// go.
PlatformClock& TheClock() {
  static PlatformClock* const clock = new PlatformClock;
  return *clock;
}

}  // namespace

void UseRealClock() { TheClock().SetMode(ClockMode::Real, 1.0); }

void UseScaledClock(double factor) {
  if (!(factor > 0.0) || !std::isfinite(factor)) {
    throw std::invalid_argument("the clock's scale factor must be positive and finite");
  }
  TheClock().SetMode(ClockMode::Scaled, factor);
}

void UseVirtualClock() { TheClock().SetMode(ClockMode::Virtual, 1.0); }

ClockMode CurrentClockMode() { return TheClock().Mode(); }

void AdvanceClock(nanoseconds by) {
  if (by < nanoseconds::zero()) throw std::invalid_argument("the clock cannot go back");
  TheClock().Advance(by);
}

void SetWallClock(nanoseconds sinceUnixEpoch) { TheClock().SetWall(sinceUnixEpoch); }

void SetTickOffset(std::int64_t milliseconds) { TheClock().SetTickOffset(milliseconds); }

ClockReading ReadClock() { return TheClock().Read(); }

void PassTime(nanoseconds duration) {
  if (duration > nanoseconds::zero()) {
    const nanoseconds hostSleep = TheClock().Pass(duration);
    if (hostSleep > nanoseconds::zero()) {
      std::this_thread::sleep_for(hostSleep);
      return;
    }
  }
  std::this_thread::yield();
}

nanoseconds HostTimeFor(nanoseconds duration) {
  return duration > nanoseconds::zero() ? TheClock().HostTime(duration) : nanoseconds::zero();
}

}  // namespace platform
