#include <algorithm>

#include "formats/tiff/TiffDecoders.h"

namespace nraster::tiff {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kMinWidth = 9;
constexpr int kMaxWidth = 12;

// The width grows one code before the current one runs out: to 10 bits
// once 511 is the next free code, 11 at 1023, 12 at 2047.
constexpr int kFirstWiderAt = 511;

}  // namespace

// Codes are read big-endian from the top of a 64-bit buffer.
TiffLzwDecoder::TiffLzwDecoder(std::span<const NByte> data)
    : data_(data.data(), data.size(), nbase::ByteOrder::kBigEndian) {
  for (int code = 0; code < kClearCode; ++code) {
    const auto byte = static_cast<NByte>(code);
    strings_[code] = {0, 1, byte, byte};
  }
}

void TiffLzwDecoder::Clear(CodeState& state) {
  state.nextCode = kFirstFreeCode;
  state.width = kMinWidth;
  state.widerAt = kFirstWiderAt;
  state.previousCode = -1;
}

// NextCode and AddString run once per code: kept inline in Decode's loop.
inline int TiffLzwDecoder::NextCode(nbase::ByteReader& data, CodeState& state) {
  if (state.bitCount < state.width) {
    std::uint32_t word = 0;
    if (data.Read(word)) {
      state.bits |= std::uint64_t{word} << (32 - state.bitCount);
      state.bitCount += 32;
    } else {
      std::uint8_t byte = 0;
      while (state.bitCount <= 56 && data.ReadU8(byte)) {
        state.bits |= std::uint64_t{byte} << (56 - state.bitCount);
        state.bitCount += 8;
      }
      if (state.bitCount < state.width) return -1;
    }
  }
  const int code = static_cast<int>(state.bits >> (64 - state.width));
  state.bits <<= state.width;
  state.bitCount -= state.width;
  return code;
}

inline void TiffLzwDecoder::AddString(String* strings, CodeState& state, int prefix, NByte last) {
  if (state.nextCode == kTableSize) return;
  const String& before = strings[prefix];
  strings[state.nextCode] = {static_cast<std::uint16_t>(prefix),
                             static_cast<std::uint16_t>(before.length + 1), last, before.first};
  if (++state.nextCode == state.widerAt && state.width < kMaxWidth) {
    ++state.width;
    state.widerAt = 2 * state.widerAt + 1;
  }
}

void TiffLzwDecoder::CopyString(int code, std::size_t from, std::size_t count,
                                NByte* destination) const {
  // Strings are linked from their last byte back to their first.
  for (std::size_t skip = strings_[code].length - from - count; skip != 0; --skip) {
    code = strings_[code].prefix;
  }
  for (std::size_t i = count; i != 0; --i) {
    destination[i - 1] = strings_[code].last;
    code = strings_[code].prefix;
  }
}

std::size_t TiffLzwDecoder::Emit(int code, std::size_t from, NByte* out, std::size_t room) {
  const std::size_t remaining = strings_[code].length - from;
  const std::size_t count = std::min(remaining, room);
  CopyString(code, from, count, out);
  if (count < remaining) {
    pendingCode_ = code;
    pendingFrom_ = from + count;
  } else {
    pendingCode_ = -1;
  }
  return count;
}

std::size_t TiffLzwDecoder::Decode(std::span<NByte> out) {
  NByte* const begin = out.data();
  const std::size_t size = out.size();
  std::size_t written = 0;
  if (pendingCode_ >= 0) written = Emit(pendingCode_, pendingFrom_, begin, size);
  String* const strings = strings_.data();
  nbase::ByteReader data = data_;
  CodeState state = state_;
  bool ended = ended_;
  while (written < size && !ended) {
    const int code = NextCode(data, state);
    if (code < 0 || code == kEndCode) {
      ended = true;
    } else if (code == kClearCode) {
      Clear(state);
    } else if (state.previousCode < 0) {
      // After a clear only single bytes are known.
      if (code > kClearCode) {
        ended = true;
      } else {
        begin[written++] = static_cast<NByte>(code);
        state.previousCode = code;
      }
    } else if (code > state.nextCode) {
      ended = true;
    } else {
      // The next free code stands for the previous string and its own first
      // byte; any other adds the previous string and the code's first byte.
      // Codes are at most 12 bits, so the next free code is always in the
      // table when it comes.
      const int firstOf = code == state.nextCode ? state.previousCode : code;
      AddString(strings, state, state.previousCode, strings[firstOf].first);
      const std::size_t length = strings[code].length;
      if (length <= size - written) {
        // The whole string fits: written from its last byte back to its
        // first, a single byte.
        NByte* at = begin + written + length;
        int link = code;
        for (; link >= kClearCode; link = strings[link].prefix) *--at = strings[link].last;
        *--at = static_cast<NByte>(link);
        written += length;
      } else {
        written += Emit(code, 0, begin + written, size - written);
      }
      state.previousCode = code;
    }
  }
  data_ = data;
  state_ = state;
  ended_ = ended;
  return written;
}

}  // namespace nraster::tiff
