#include "src/jpeg/JpegScansAhead.h"

#include <cstring>

namespace platform::dshow {

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

}  // namespace

int JpegScansAhead(std::span<const std::uint8_t> rest, int enough) {
  const std::uint8_t* at = rest.data();
  const std::uint8_t* const end = at + rest.size();
  int scans = 0;
  while (scans < enough) {
    at = static_cast<const std::uint8_t*>(std::memchr(at, kMarkerPrefix, static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    // Fill bytes may stand before a marker's code.
    while (at < end && *at == kMarkerPrefix) ++at;
    if (at == end) break;
    const std::uint8_t code = *at++;
    // Inside entropy-coded data: a stuffed 0xFF, or a restart.
    if (code == kStuffedZero || (code >= kFirstRestart && code <= kLastRestart)) continue;
    if (code == kEndOfImage || end - at < 2) break;
    if (code == kStartOfScan) ++scans;
    const std::size_t length = std::size_t{at[0]} << 8 | at[1];
    if (static_cast<std::size_t>(end - at) < length) break;
    at += length;
  }
  return scans;
}

}  // namespace platform::dshow
