// Packs the bits of entropy-coded JPEG data into bytes, most significant bit
// first, with a 0x00 stuffed after every 0xFF so that no marker appears in
// the data.
#pragma once

#include <cstdint>

#include "bytes/ByteCursor.h"

namespace nraster {

class JpegBitWriter {
 public:
  explicit JpegBitWriter(nbase::ByteWriter& out) : out_(out) {}

  // Appends the low `length` bits of `bits`, length 0 to 32.
  void Put(std::uint32_t bits, int length) {
    pending_ = (pending_ << length) | (bits & LowMask(length));
    pendingCount_ += length;
    while (pendingCount_ >= 8) {
      pendingCount_ -= 8;
      PutByte(static_cast<NByte>(pending_ >> pendingCount_));
    }
  }

  // Completes a partly filled byte with 1 bits.
  void Flush() {
    if (pendingCount_ == 0) return;
    const int fill = 8 - pendingCount_;
    Put(static_cast<std::uint32_t>(LowMask(fill)), fill);
  }

  // True when some byte did not fit the output.
  bool Failed() const { return failed_; }

 private:
  static std::uint64_t LowMask(int length) { return (std::uint64_t{1} << length) - 1; }

  void PutByte(NByte byte) {
    if (!out_.PutU8(byte) || (byte == 0xFF && !out_.PutU8(0))) failed_ = true;
  }

  nbase::ByteWriter& out_;
  // Bits not yet written; only the low pendingCount_ of them count.
  std::uint64_t pending_ = 0;
  int pendingCount_ = 0;
  bool failed_ = false;
};

}  // namespace nraster
