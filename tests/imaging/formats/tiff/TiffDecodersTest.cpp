// The PackBits and LZW decoders on coded data made here: what they decode,
// where malformed data ends them, and that decoding in pieces gives what
// decoding at once gives.
#include <gtest/gtest.h>

#include <functional>

#include "ImagingTestSupport.h"
#include "formats/tiff/TiffDecoders.h"

namespace {

using imagingtest::Bytes;
using nraster::tiff::TiffLzwDecoder;
using nraster::tiff::TiffPackBitsDecoder;

template <typename Decoder>
Bytes DecodeAll(const Bytes& data, std::size_t limit, std::size_t piece) {
  Decoder decoder(data);
  Bytes out(limit);
  std::size_t written = 0;
  while (written < limit) {
    const std::size_t size = std::min(piece, limit - written);
    const std::size_t got = decoder.Decode({out.data() + written, size});
    written += got;
    if (got < size) break;
  }
  out.resize(written);
  return out;
}

TEST(TiffPackBits, CopiesRepeatsAndSkips) {
  const Bytes data = {2, 'a', 'b', 'c', 0xFE, 'd', 0x80, 0, 'e'};
  EXPECT_EQ(DecodeAll<TiffPackBitsDecoder>(data, 100, 100), Bytes({'a', 'b', 'c', 'd', 'd', 'd', 'e'}));
  // Pieces that split the copy and the run.
  EXPECT_EQ(DecodeAll<TiffPackBitsDecoder>(data, 100, 2), Bytes({'a', 'b', 'c', 'd', 'd', 'd', 'e'}));
}

TEST(TiffPackBits, DataThatEndsEarlyEndsDecoding) {
  // A copy of 6 bytes with 2 there, and a run without its byte.
  EXPECT_EQ(DecodeAll<TiffPackBitsDecoder>({1, 'x', 'y', 5, 'a', 'b'}, 100, 100), Bytes({'x', 'y'}));
  EXPECT_EQ(DecodeAll<TiffPackBitsDecoder>({0, 'x', 0xF0}, 100, 100), Bytes({'x'}));
}

// Codes of the widths the decoder expects, most significant bit first.
class LzwCodes {
 public:
  // A code read while `nextCode` is the next free code.
  void Put(int code, int nextCode) {
    const int width = nextCode <= 510 ? 9 : nextCode <= 1022 ? 10 : nextCode <= 2046 ? 11 : 12;
    for (int bit = width - 1; bit >= 0; --bit) {
      current_ = static_cast<NByte>(current_ << 1 | ((code >> bit) & 1));
      if (++bits_ == 8) {
        bytes_.push_back(current_);
        bits_ = 0;
      }
    }
  }

  Bytes Finish() {
    if (bits_ != 0) bytes_.push_back(static_cast<NByte>(current_ << (8 - bits_)));
    return bytes_;
  }

 private:
  Bytes bytes_;
  NByte current_ = 0;
  int bits_ = 0;
};

TEST(TiffLzw, StringsGrowFromThePreviousCode) {
  LzwCodes codes;
  codes.Put(256, 258);
  codes.Put('a', 258);
  codes.Put('b', 258);  // adds 258 = "ab"
  codes.Put(258, 259);  // "ab", adds 259 = "ba"
  codes.Put(260, 260);  // one past the table: "ab" + "a", adds 260
  codes.Put(257, 261);
  const Bytes data = codes.Finish();
  const Bytes expected = {'a', 'b', 'a', 'b', 'a', 'b', 'a'};
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(data, 100, 100), expected);
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(data, 100, 1), expected);
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(data, 100, 2), expected);
}

TEST(TiffLzw, ACodeBeyondTheTableEndsDecoding) {
  LzwCodes codes;
  codes.Put(256, 258);
  codes.Put('a', 258);
  codes.Put(300, 258);
  codes.Put('b', 258);
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(codes.Finish(), 100, 100), Bytes({'a'}));
}

TEST(TiffLzw, AFullTableTakesNoMoreStrings) {
  LzwCodes codes;
  Bytes expected;
  codes.Put(256, 258);
  int next = 258;
  codes.Put(0, next);
  expected.push_back(0);
  // Each single byte adds one string of two bytes until the table is full.
  for (int i = 1; next < 4096; ++i, ++next) {
    codes.Put(i % 256, next);
    expected.push_back(static_cast<NByte>(i % 256));
  }
  // 4095 is the last string added: the byte before the last code and the
  // last code. Codes stay 12 bits and nothing is added past the table.
  codes.Put(4095, 4096);
  codes.Put(7, 4096);
  codes.Put(4095, 4096);
  const NByte last = expected.back();
  const NByte beforeLast = expected[expected.size() - 2];
  expected.insert(expected.end(), {beforeLast, last, 7, beforeLast, last});
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(codes.Finish(), 10000, 100), expected);
}

TEST(TiffLzw, DataThatEndsInsideACodeEndsDecoding) {
  LzwCodes codes;
  codes.Put(256, 258);
  codes.Put('a', 258);
  codes.Put('b', 258);
  Bytes data = codes.Finish();
  data.pop_back();
  EXPECT_EQ(DecodeAll<TiffLzwDecoder>(data, 100, 100), Bytes({'a'}));
}

}  // namespace
