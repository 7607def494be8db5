#include <algorithm>
#include <cstring>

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

// Each new string is one byte longer than a string before it.
constexpr std::size_t kLongestString = 4096 - kFirstFreeCode + 1;

// Clear codes write nothing, and encoders send one at a time; data that
// sends a run of them ends there, so that a strip of nothing but Clear
// codes costs no more than a short one.
constexpr int kMostClearsInARow = 8;

// Strings are copied in words of 8 bytes; the history keeps this much room
// past its end for the last word.
constexpr std::size_t kWord = 8;

// Copies at least count bytes of an earlier part of the history to its
// end, a word at a time: a word may reach past the source string into the
// bytes being written, but the bytes of the string itself all lie before
// the destination and are read before they could be overwritten.
inline void CopyWithin(NByte* history, std::size_t from, std::size_t to, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kWord) {
    NByte word[kWord];
    std::memcpy(word, history + from + i, kWord);
    std::memcpy(history + to + i, word, kWord);
  }
}

}  // namespace

// Codes are read big-endian from the top of a 64-bit buffer.
TiffLzwDecoder::TiffLzwDecoder(std::span<const NByte> data, std::vector<NByte>& history)
    : data_(data.data(), data.size(), nbase::ByteOrder::kBigEndian), history_(history) {
  Clear(state_);
}

void TiffLzwDecoder::Clear(CodeState& state) {
  state.nextCode = kFirstFreeCode;
  state.width = kMinWidth;
  state.widerAt = kFirstWiderAt;
  state.previous = {0, 0};
  state.historySize = 0;
}

// NextCode and Append run once per code: kept inline in Decode's loop.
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

inline TiffLzwDecoder::String TiffLzwDecoder::Append(int code, NByte* history,
                                                      const String* strings, CodeState& state) {
  const std::size_t at = state.historySize;
  std::size_t length = 1;
  if (code < kClearCode) {
    history[at] = static_cast<NByte>(code);
  } else if (code < state.nextCode) {
    const String known = strings[code];
    CopyWithin(history, known.start, at, known.length);
    length = known.length;
  } else {
    // The next free code: the previous string and its own first byte.
    const String previous = state.previous;
    CopyWithin(history, previous.start, at, previous.length);
    history[at + previous.length] = history[previous.start];
    length = previous.length + 1;
  }
  state.historySize = at + length;
  return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length)};
}

std::size_t TiffLzwDecoder::Decode(std::span<NByte> out) {
  NByte* const begin = out.data();
  const std::size_t size = out.size();
  std::size_t written = 0;
  // Locals, which the bytes written cannot alias.
  NByte* history = history_.data();
  String* const strings = strings_.data();
  // Writes what fits of the string; the rest waits for the next piece.
  // Away from the end of the piece whole words are copied: what a word
  // writes past the string is overwritten by the strings that follow.
  const auto emit = [&](String string) {
    NByte* const to = begin + written;
    const NByte* const from = history + string.start;
    if (size - written >= std::size_t{string.length} + kWord) {
      for (std::size_t i = 0; i < string.length; i += kWord) std::memcpy(to + i, from + i, kWord);
      written += string.length;
      return String{0, 0};
    }
    const std::size_t count = std::min<std::size_t>(string.length, size - written);
    std::memcpy(to, from, count);
    written += count;
    return String{string.start + static_cast<std::uint32_t>(count),
                  string.length - static_cast<std::uint32_t>(count)};
  };
  if (pending_.length != 0) pending_ = emit(pending_);
  nbase::ByteReader data = data_;
  CodeState state = state_;
  bool ended = ended_;
  String pending = pending_;
  while (written < size && !ended) {
    const int code = NextCode(data, state);
    if (code < 0 || code == kEndCode) {
      ended = true;
      continue;
    }
    if (code == kClearCode) {
      Clear(state);
      ended = ++state.clearsInARow > kMostClearsInARow;
      continue;
    }
    state.clearsInARow = 0;
    // After a clear only single bytes are known.
    if (code > state.nextCode || (state.previous.length == 0 && code > kClearCode)) {
      ended = true;
      continue;
    }
    if (state.nextCode == kTableSize) {
      // A full table takes no more strings, so nothing refers to what is
      // decoded until the next clear and it is not kept.
      if (code < kClearCode) {
        begin[written++] = static_cast<NByte>(code);
      } else {
        pending = emit(strings[code]);
      }
      continue;
    }
    if (history_.size() < state.historySize + kLongestString + kWord) {
      history_.resize(std::max(2 * history_.size(), state.historySize + kLongestString + kWord));
      history = history_.data();
    }
    const String string = Append(code, history, strings, state);
    if (state.previous.length != 0) {
      // The previous string and the first byte of this one, which follows
      // it in the history.
      strings[state.nextCode] = {state.previous.start, state.previous.length + 1};
      if (++state.nextCode == state.widerAt && state.width < kMaxWidth) {
        ++state.width;
        state.widerAt = 2 * state.widerAt + 1;
      }
    }
    state.previous = string;
    pending = emit(string);
  }
  data_ = data;
  state_ = state;
  ended_ = ended;
  pending_ = pending;
  return written;
}

}  // namespace nraster::tiff
