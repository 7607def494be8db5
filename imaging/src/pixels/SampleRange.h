// The map between the samples of one channel and the normalised doubles of the
// conversion engine: the channel's minimum m reads as 0 and its maximum M as 1.
// A maximum below the minimum inverts the scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace nraster {

template <typename T>
class SampleRange {
  // 64-bit integers are exact in long double only; every narrower sample and
  // every difference of two of them is exact in double.
  using Real = std::conditional_t<std::is_integral_v<T> && sizeof(T) == 8, long double, double>;

 public:
  SampleRange(T min, T max)
      : min_(min),
        max_(max),
        lo_(std::min(min, max)),
        hi_(std::max(min, max)),
        span_(Real(max) - Real(min)),
        magnitude_(Real(hi_) - Real(lo_)),
        maxOffset_(IntegerDistance(lo_, hi_)) {}

  // m = M: every sample reads as 0 and is written as m.
  bool IsFlat() const { return min_ == max_; }

  // (v - m) / (M - m), with v clamped into the range first. A NaN sample reads
  // as the minimum.
  double ToUnit(T v) const {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(v)) return 0.0;
    }
    const T clamped = std::clamp(v, lo_, hi_);
    return static_cast<double>((Real(clamped) - Real(min_)) / span_);
  }

  // Floating samples store m + (M - m) x unclamped. Integer samples round
  // half up from the range's lower end after x is saturated to [0, 1], so
  // normalised values outside it (from premultiplied colour above its alpha,
  // or NaN) still give a sample of the range.
  T FromUnit(double x) const {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(Real(min_) + span_ * x);
    } else {
      const Real saturated = x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
      const Real fraction = max_ < min_ ? 1 - saturated : saturated;
      // Rounding can carry x (M - m) + 0.5 past M - m, for 64-bit ranges even
      // past 2^64; below it, the conversion truncates like the floor.
      const Real scaled = fraction * magnitude_ + Real(0.5);
      const std::uint64_t offset =
          scaled < magnitude_ ? static_cast<std::uint64_t>(scaled) : maxOffset_;
      return static_cast<T>(static_cast<std::uint64_t>(lo_) + offset);
    }
  }

 private:
  // hi - lo of integer samples, exact modulo 2^64 for signed ones too.
  static std::uint64_t IntegerDistance(T lo, T hi) {
    if constexpr (std::is_integral_v<T>) {
      return static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    } else {
      return 0;
    }
  }

  T min_;
  T max_;
  T lo_;
  T hi_;
  Real span_;
  Real magnitude_;
  std::uint64_t maxOffset_;
};

}  // namespace nraster
