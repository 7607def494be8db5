// LZW data written code by code, in the widths the decoder expects, for the
// decoder's and the reader's tests.
#pragma once

#include "imaging/ImagingTestSupport.h"

namespace tifftest {

class LzwCodes {
 public:
  static constexpr int kClear = 256;
  static constexpr int kEnd = 257;

  // A code read while `nextCode` is the next free code.
  void Put(int code, int nextCode = 258) {
    const int width = nextCode <= 510 ? 9 : nextCode <= 1022 ? 10 : nextCode <= 2046 ? 11 : 12;
    for (int bit = width - 1; bit >= 0; --bit) {
      current_ = static_cast<NByte>(current_ << 1 | ((code >> bit) & 1));
      if (++bits_ == 8) {
        bytes_.push_back(current_);
        bits_ = 0;
      }
    }
  }

  imagingtest::Bytes Finish() {
    if (bits_ != 0) bytes_.push_back(static_cast<NByte>(current_ << (8 - bits_)));
    return bytes_;
  }

 private:
  imagingtest::Bytes bytes_;
  NByte current_ = 0;
  int bits_ = 0;
};

}  // namespace tifftest
