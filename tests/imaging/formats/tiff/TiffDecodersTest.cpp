// The PackBits and LZW decoders on coded data made here: what they decode,
// where malformed data ends them, and that decoding in pieces gives what
// decoding at once gives.
#include <gtest/gtest.h>

#include <functional>

#include "imaging/ImagingTestSupport.h"
#include "imaging/formats/tiff/LzwCodes.h"
#include "formats/tiff/TiffDecoders.h"

namespace {

using imagingtest::Bytes;
using nraster::tiff::TiffLzwDecoder;
using nraster::tiff::TiffPackBitsDecoder;
using tifftest::LzwCodes;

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

// The LZW decoder with a history of its own.
class LzwDecoder {
 public:
  explicit LzwDecoder(std::span<const NByte> data) : decoder_(data, history_) {}
  std::size_t Decode(std::span<NByte> out) { return decoder_.Decode(out); }

 private:
  std::vector<NByte> history_;
  TiffLzwDecoder decoder_;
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
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, 100, 100), expected);
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, 100, 1), expected);
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, 100, 2), expected);
}

TEST(TiffLzw, ACodeBeyondTheTableEndsDecoding) {
  LzwCodes codes;
  codes.Put(256, 258);
  codes.Put('a', 258);
  codes.Put(300, 258);
  codes.Put('b', 258);
  EXPECT_EQ(DecodeAll<LzwDecoder>(codes.Finish(), 100, 100), Bytes({'a'}));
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
  EXPECT_EQ(DecodeAll<LzwDecoder>(codes.Finish(), 10000, 100), expected);
}

TEST(TiffLzw, DataThatEndsInsideACodeEndsDecoding) {
  LzwCodes codes;
  codes.Put(256, 258);
  codes.Put('a', 258);
  codes.Put('b', 258);
  Bytes data = codes.Finish();
  data.pop_back();
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, 100, 100), Bytes({'a'}));
}

// Strings longer than the pieces they are written into, before and after a
// clear, decode the same in any pieces.
TEST(TiffLzw, LongStringsAcrossPiecesAndClears) {
  LzwCodes codes;
  Bytes expected;
  for (int round = 0; round < 2; ++round) {
    codes.Put(LzwCodes::kClear, round == 0 ? 258 : 1201);
    codes.Put('x', 258);
    expected.push_back('x');
    // Each code names the string it adds: "xx", "xxx", ...
    for (int next = 258; next < 1200; ++next) {
      codes.Put(next, next);
      expected.insert(expected.end(), static_cast<std::size_t>(next - 256), 'x');
    }
    // An earlier string again.
    codes.Put(600, 1200);
    expected.insert(expected.end(), 344, 'x');
  }
  codes.Put(LzwCodes::kEnd, 1201);
  const Bytes data = codes.Finish();
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, expected.size() + 10, 1 << 20), expected);
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, expected.size() + 10, 1000), expected);
  EXPECT_EQ(DecodeAll<LzwDecoder>(data, expected.size() + 10, 7), expected);
}

// Encoders send one Clear code at a time; a run of them ends the data, so
// that a strip of nothing else costs little.
TEST(TiffLzw, ARunOfClearCodesEndsDecoding) {
  for (const int clears : {1, 8, 9, 4000}) {
    LzwCodes codes;
    for (int i = 0; i < clears; ++i) codes.Put(LzwCodes::kClear);
    codes.Put('a');
    const Bytes expected = clears <= 8 ? Bytes{'a'} : Bytes{};
    EXPECT_EQ(DecodeAll<LzwDecoder>(codes.Finish(), 100, 100), expected) << clears;
  }
}

}  // namespace
