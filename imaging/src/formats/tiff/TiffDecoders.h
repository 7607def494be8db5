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

#include "ByteCursor.h"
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
// beyond the next free one; once the table holds 4096 strings, no more are
// added and decoding goes on with 12-bit codes.
class TiffLzwDecoder {
 public:
  explicit TiffLzwDecoder(std::span<const NByte> data);

  std::size_t Decode(std::span<NByte> out);

 private:
  static constexpr int kTableSize = 4096;

  // String c is the string of its prefix followed by its last byte; the
  // first 256 are single bytes.
  struct String {
    std::uint16_t prefix;
    std::uint16_t length;
    NByte last;
    NByte first;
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
    int previousCode = -1;
  };

  // The next code, or -1 when the data holds fewer bits than a code.
  static int NextCode(nbase::ByteReader& data, CodeState& state);
  static void Clear(CodeState& state);
  static void AddString(String* strings, CodeState& state, int prefix, NByte last);
  // Writes count bytes of the code's string, from byte `from` on, to
  // destination.
  void CopyString(int code, std::size_t from, std::size_t count, NByte* destination) const;
  // Writes what fits of the code's string from byte `from` on; what does
  // not fit waits for the next call. Returns the bytes written.
  std::size_t Emit(int code, std::size_t from, NByte* out, std::size_t room);

  nbase::ByteReader data_;
  CodeState state_;
  bool ended_ = false;
  // A string whose end did not fit into the last piece.
  int pendingCode_ = -1;
  std::size_t pendingFrom_ = 0;
  // Entries from nextCode_ on are not set.
  std::array<String, kTableSize> strings_;
};

}  // namespace nraster::tiff
