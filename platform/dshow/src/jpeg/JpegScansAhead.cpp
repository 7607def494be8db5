/*
 * Steps through JPEG bytes from marker to marker, totalling the scans and the work their headers
 * ask for. JpegScansAhead does the stepping and hands each whole scan header to ScanHeaderWork,
 * which sums the blocks of the components it names and prices them through JpegScanWork. Running
 * out of bytes ends the walk with the totals so far, and a scan whose header is cut short still
 * counts as a scan, with no work.
 */
#include "src/jpeg/JpegScansAhead.h"

#include <cstring>

#include "bytes/ByteCursor.h"

namespace platform::dshow {

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

// The work of the scan whose header segment (after its length) is `fields`:
// its components' selectors, its band and its point transform.
std::uint64_t ScanHeaderWork(std::span<const std::uint8_t> fields, const jpeg_decompress_struct& frame) {
  nbase::ByteReader header(fields, nbase::ByteOrder::kBigEndian);
  std::uint8_t components = 0;
  if (!header.ReadU8(components) || components > MAX_COMPS_IN_SCAN) return 0;
  std::uint64_t blocks = 0;
  for (std::uint8_t c = 0; c < components; ++c) {
    std::uint8_t id = 0;
    if (!header.ReadU8(id) || !header.Skip(1)) return 0;
    blocks += JpegComponentBlocks(frame, id);
  }
  std::uint8_t bandStart = 0;
  std::uint8_t bandEnd = 0;
  std::uint8_t bits = 0;
  if (!header.ReadU8(bandStart) || !header.ReadU8(bandEnd) || !header.ReadU8(bits)) return 0;
  // The high four bits hold the bit refined from: 0x21 gives 2, a refinement, and 0x01 gives 0, a
  // first scan.
  return JpegScanWork(frame, blocks, bandStart, bandEnd, bits >> 4);
}

}  // namespace

ScansAhead JpegScansAhead(std::span<const std::uint8_t> rest, int enough, const jpeg_decompress_struct& frame) {
  const std::uint8_t* at = rest.data();
  const std::uint8_t* const end = at + rest.size();
  ScansAhead ahead;
  while (ahead.scans < enough) {
    at = static_cast<const std::uint8_t*>(std::memchr(at, kMarkerPrefix, static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    // Fill bytes may stand before a marker's code.
    while (at < end && *at == kMarkerPrefix) ++at;
    if (at == end) break;
    const std::uint8_t code = *at++;
    // Inside entropy-coded data: a stuffed 0xFF, or a restart.
    if (code == kStuffedZero || (code >= kFirstRestart && code <= kLastRestart)) continue;
    if (code == kEndOfImage || end - at < 2) break;
    // Big-endian, and it includes its own two bytes, which is why `at` stays on them: 00 0C means
    // 12 bytes to step over, 10 of them fields.
    const std::size_t length = std::size_t{at[0]} << 8 | at[1];
    const bool whole = static_cast<std::size_t>(end - at) >= length;
    if (code == kStartOfScan) {
      ++ahead.scans;
      if (whole && length >= 2) ahead.work += ScanHeaderWork(std::span(at + 2, length - 2), frame);
    }
    if (!whole) break;
    at += length;
  }
  return ahead;
}

}  // namespace platform::dshow
