/*
 * Holds the first byte of each group in a local, so source and destination may be the same row; of
 * 8 bytes, 6 are exchanged and 2 copied.
 */
#include "frames/RgbRows.h"

namespace capture {

void SwapRedBlueRowScalar(const std::uint8_t* source, std::uint8_t* destination,
                          std::size_t bytes) {
  const std::size_t groupBytes = bytes - bytes % 3;
  for (std::size_t i = 0; i < groupBytes; i += 3) {
    const std::uint8_t first = source[i];
    destination[i] = source[i + 2];
    destination[i + 1] = source[i + 1];
    destination[i + 2] = first;
  }
  for (std::size_t i = groupBytes; i < bytes; ++i) destination[i] = source[i];
}

}  // namespace capture
