/*
 * Copies or inverts an image row by row through the row pointers, so the two images may have
 * different strides.
 */
#include "finger/rows/RowOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "finger/rows/ImageChecks.h"

namespace nfe {

NResult NfeCopyRows(const RowImage& source, const RowImage& destination) {
  // Tested before any size, so a missing destination is reported even when the source is empty.
  if (source.rows == nullptr || destination.rows == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK(CheckSameSize(source, destination));
  for (NUInt y = 0; y < source.height; ++y) std::copy_n(source.Row(y), source.width, destination.Row(y));
  return N_OK;
}

NResult NfeInvertRows(const RowImage& source, const RowImage& destination) {
  if (source.rows == nullptr || destination.rows == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK(CheckSameSize(source, destination));
  // 255 - v is ~v on bytes: eight at a time in a word, then the rest.
  const NUInt width = source.width;
  for (NUInt y = 0; y < source.height; ++y) {
    const NByte* in = source.Row(y);
    NByte* out = destination.Row(y);
    NUInt x = 0;
    // For width 20, two words cover columns 0 to 15 and the byte loop does 16 to 19.
    for (; x + sizeof(std::uint64_t) <= width; x += sizeof(std::uint64_t)) {
      std::uint64_t word;
      // Rows may start at any address, so memcpy stands in for a direct 64-bit access.
      std::memcpy(&word, in + x, sizeof word);
      word = ~word;
      std::memcpy(out + x, &word, sizeof word);
    }
    for (; x < width; ++x) out[x] = static_cast<NByte>(255 - in[x]);
  }
  return N_OK;
}

}  // namespace nfe
