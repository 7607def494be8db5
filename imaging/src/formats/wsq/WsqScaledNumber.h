// Non-negative real numbers as WSQ headers carry them: an integer and a
// decimal scale, meaning value / 10^scale.
#pragma once

#include <cstdint>
#include <optional>

namespace nraster {

struct WsqScaledNumber {
  std::uint8_t scale = 0;
  std::uint32_t value = 0;

  double ToDouble() const;
};

// Upper bounds of the integer fields.
constexpr std::uint32_t kWsqScaledBound16 = 0xFFFF;
constexpr std::uint32_t kWsqScaledBound32 = 0xFFFFFFFF;

// The most decimal digits of v that keep the integer below `bound`: v is
// multiplied by 10, in 32-bit float arithmetic, for as long as it stays
// below the bound, the last multiplication undone and the result rounded.
// 0 is (0, 0). None for a v that is negative, not finite or not itself
// below the bound.
std::optional<WsqScaledNumber> WsqScale(float v, std::uint32_t bound);

}  // namespace nraster
