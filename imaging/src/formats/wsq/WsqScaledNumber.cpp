#include "formats/wsq/WsqScaledNumber.h"

#include <cmath>

namespace nraster {

double WsqScaledNumber::ToDouble() const { return value / std::pow(10.0, scale); }

std::optional<WsqScaledNumber> WsqScale(float v, std::uint32_t bound) {
  const auto limit = static_cast<float>(bound);
  if (!(v >= 0.0f && v < limit)) return std::nullopt;
  if (v == 0.0f) return WsqScaledNumber{};
  // Even the smallest subnormal float passes 2^32 within 55 steps, so the
  // scale fits its byte.
  float scaled = v;
  float previous = v;
  int count = 0;
  while (scaled < limit) {
    previous = scaled;
    scaled *= 10.0f;
    ++count;
  }
  return WsqScaledNumber{static_cast<std::uint8_t>(count - 1),
                         static_cast<std::uint32_t>(std::lround(double{previous}))};
}

}  // namespace nraster
