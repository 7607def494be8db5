/*
 * Expands PackBits data into output buffers of any size, piece by piece. A run or copy that
 * overfills one buffer stays in repeatCount_ or copyCount_ and is finished first by the next call,
 * before another control byte is read.
 */
#include <algorithm>

#include "formats/tiff/TiffDecoders.h"

namespace nraster::tiff {

std::size_t TiffPackBitsDecoder::Decode(std::span<NByte> out) {
  std::size_t written = 0;
  while (written < out.size()) {
    const std::size_t room = out.size() - written;
    if (repeatCount_ != 0) {
      const std::size_t count = std::min(repeatCount_, room);
      std::fill_n(out.data() + written, count, repeatedByte_);
      repeatCount_ -= count;
      written += count;
      continue;
    }
    if (copyCount_ != 0) {
      // The whole copy was known to be in the data when it began.
      const std::size_t count = std::min(copyCount_, room);
      const std::uint8_t* bytes = nullptr;
      data_.ReadBytes(count, bytes);
      std::copy(bytes, bytes + count, out.data() + written);
      copyCount_ -= count;
      written += count;
      continue;
    }
    std::uint8_t control = 0;
    if (ended_ || !data_.ReadU8(control)) break;
    const int n = static_cast<std::int8_t>(control);
    if (n == -128) continue;
    // A negative n repeats the next byte 1 - n times: -3 gives 4.
    if (n < 0) {
      if (!data_.ReadU8(repeatedByte_)) break;
      repeatCount_ = static_cast<std::size_t>(1 - n);
    } else if (static_cast<std::size_t>(n) + 1 <= data_.Remaining()) {
      copyCount_ = static_cast<std::size_t>(n) + 1;
    } else {
      // A copy longer than the remaining data is dropped whole, and decoding ends.
      ended_ = true;
    }
  }
  return written;
}

}  // namespace nraster::tiff
