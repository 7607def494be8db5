// Rows of pixels narrower than a byte (1, 2 or 4 bits): packed from the most
// significant bit of each byte down, the first pixel in the top bits.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

inline NUInt ReadPackedBits(const NByte* row, std::size_t x, NUInt bits) {
  const std::size_t bitOffset = x * bits;
  const NUInt shift = 8 - bits - static_cast<NUInt>(bitOffset % 8);
  return (row[bitOffset / 8] >> shift) & ((1u << bits) - 1);
}

// Stores one pixel at its packed position; the other bits of its byte stay.
inline void WritePackedBits(NByte* row, std::size_t x, NUInt bits, NUInt value) {
  const std::size_t bitOffset = x * bits;
  const NUInt shift = 8 - bits - static_cast<NUInt>(bitOffset % 8);
  const NUInt mask = ((1u << bits) - 1) << shift;
  NByte& byte = row[bitOffset / 8];
  byte = static_cast<NByte>((byte & ~mask) | ((value << shift) & mask));
}

// Appends pixels to a row, storing each byte once it is full. Finish() stores
// a partly filled last byte whole, its remaining low bits 0, so the writer
// never reads the destination.
class PackedBitsWriter {
 public:
  PackedBitsWriter(NByte* row, NUInt bits) : next_(row), bits_(bits) {}

  void Put(NUInt value) {
    pending_ = static_cast<NUInt>((pending_ << bits_) | (value & ((1u << bits_) - 1)));
    filled_ += bits_;
    if (filled_ == 8) {
      *next_++ = static_cast<NByte>(pending_);
      pending_ = 0;
      filled_ = 0;
    }
  }

  void Finish() {
    if (filled_ != 0) *next_ = static_cast<NByte>(pending_ << (8 - filled_));
  }

 private:
  NByte* next_;
  NUInt bits_;
  NUInt pending_ = 0;
  NUInt filled_ = 0;
};

}  // namespace nraster
