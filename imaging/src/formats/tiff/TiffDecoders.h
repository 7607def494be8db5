// The decoders of a strip's or tile's bytes: stored as they are, PackBits
// and LZW. Each hands out the decoded bytes in pieces of any size, row by
// row, continuing where the last piece ended; once the data is used up, or
// it breaks the coding, a decoder gives no further bytes, and that is no
// failure. The data must outlive the decoder.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bytes/ByteCursor.h"
#include "NDefs.h"

namespace nraster::tiff {

// Uncompressed bytes.
class TiffRawDecoder {
 public:
  explicit TiffRawDecoder(std::span<const NByte> data) : data_(data.data(), data.size()) {}

  // Fills out from the front; returns the bytes written.
  std::size_t Decode(std::span<NByte> out) {
    const std::size_t count = std::min<std::size_t>(out.size(), data_.Remaining());
    const std::uint8_t* bytes = nullptr;
    data_.ReadBytes(count, bytes);
    std::copy(bytes, bytes + count, out.data());
    return count;
  }

 private:
  nbase::ByteReader data_;
};

// PackBits: a control byte n read as signed copies the next n + 1 bytes
// (0 to 127), repeats the next byte 1 - n times (-127 to -1), or is
// skipped (-128). Data that ends inside a repeat or a copy ends there.
class TiffPackBitsDecoder {
 public:
  explicit TiffPackBitsDecoder(std::span<const NByte> data) : data_(data.data(), data.size()) {}

  std::size_t Decode(std::span<NByte> out);

 private:
  nbase::ByteReader data_;
  // What the last control byte still has to write.
  std::size_t repeatCount_ = 0;
  NByte repeatedByte_ = 0;
  std::size_t copyCount_ = 0;
  bool ended_ = false;
};

// TIFF's LZW: codes of 9 to 12 bits, most significant bit first; 256
// clears the table, 257 ends the data, new strings take the codes from 258
// on, and the code width grows one code early. Decoding ends at a code
// beyond the next free one and after a run of Clear codes; once the table
// holds 4096 strings, no more are added and decoding goes on with 12-bit
// codes.
//
// Every string the table can name was decoded since the last Clear code,
// so the decoder keeps those bytes in one block, the history, and copies
// each code's string from where it was written there. The history is the
// caller's, so that the strips of an image share one; it never grows past
// the bytes the strip decodes to and one string.
class TiffLzwDecoder {
 public:
  TiffLzwDecoder(std::span<const NByte> data, std::vector<NByte>& history);

  std::size_t Decode(std::span<NByte> out);

 private:
  static constexpr int kTableSize = 4096;

  // Where a string lies in the history.
  struct String {
    std::uint32_t start;
    std::uint32_t length;
  };

  // What decoding carries from one code to the next. Decode works on a
  // copy of it, which the bytes it writes cannot alias.
  struct CodeState {
    std::uint64_t bits = 0;
    int bitCount = 0;
    int width = 9;
    int nextCode = 258;
    // The next free code at which the code width grows.
    int widerAt = 511;
    // The string of the previous code; none (length 0) after a clear.
    String previous = {0, 0};
    // Bytes of the history in use.
    std::size_t historySize = 0;
    int clearsInARow = 0;
  };

  // The next code, or -1 when the data holds fewer bits than a code.
  static int NextCode(nbase::ByteReader& data, CodeState& state);
  static void Clear(CodeState& state);
  // Appends the code's string to the history, which has room for the
  // longest string and a word; returns where it lies.
  static String Append(int code, NByte* history, const String* strings, CodeState& state);

  nbase::ByteReader data_;
  CodeState state_;
  bool ended_ = false;
  std::vector<NByte>& history_;
  // The end of a string that did not fit into the last piece.
  String pending_ = {0, 0};
  // Entries from 258 to the next free code.
  std::array<String, kTableSize> strings_;
};

}  // namespace nraster::tiff
