#include <algorithm>

#include "TiffDecoders.h"

namespace nraster::tiff {
namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kMinWidth = 9;

// The width of the codes that follow once nextCode is the next free code:
// it grows one code before the current width runs out.
int WidthBefore(int nextCode) {
  if (nextCode <= 510) return 9;
  if (nextCode <= 1022) return 10;
  if (nextCode <= 2046) return 11;
  return 12;
}

}  // namespace

// Codes are read big-endian from the top of a 64-bit buffer.
TiffLzwDecoder::TiffLzwDecoder(std::span<const NByte> data)
    : data_(data.data(), data.size(), nbase::ByteOrder::kBigEndian) {
  for (int code = 0; code < kClearCode; ++code) {
    prefix_[code] = 0;
    length_[code] = 1;
    suffix_[code] = static_cast<NByte>(code);
    first_[code] = static_cast<NByte>(code);
  }
  Clear();
}

void TiffLzwDecoder::Clear() {
  nextCode_ = kFirstFreeCode;
  width_ = kMinWidth;
  previousCode_ = -1;
}

int TiffLzwDecoder::NextCode() {
  if (bitCount_ < width_) {
    std::uint32_t word = 0;
    if (bitCount_ <= 32 && data_.Read(word)) {
      bits_ |= std::uint64_t{word} << (32 - bitCount_);
      bitCount_ += 32;
    } else {
      std::uint8_t byte = 0;
      while (bitCount_ <= 56 && data_.ReadU8(byte)) {
        bits_ |= std::uint64_t{byte} << (56 - bitCount_);
        bitCount_ += 8;
      }
    }
    if (bitCount_ < width_) return -1;
  }
  const int code = static_cast<int>(bits_ >> (64 - width_));
  bits_ <<= width_;
  bitCount_ -= width_;
  return code;
}

void TiffLzwDecoder::AddString(int prefix, NByte last) {
  if (nextCode_ == kTableSize) return;
  prefix_[nextCode_] = static_cast<std::uint16_t>(prefix);
  length_[nextCode_] = static_cast<std::uint16_t>(length_[prefix] + 1);
  suffix_[nextCode_] = last;
  first_[nextCode_] = first_[prefix];
  ++nextCode_;
  width_ = WidthBefore(nextCode_);
}

void TiffLzwDecoder::CopyString(int code, std::size_t from, std::size_t count,
                                NByte* destination) const {
  // Strings are linked from their last byte back to their first.
  for (std::size_t skip = length_[code] - from - count; skip != 0; --skip) code = prefix_[code];
  for (std::size_t i = count; i != 0; --i) {
    destination[i - 1] = suffix_[code];
    code = prefix_[code];
  }
}

std::size_t TiffLzwDecoder::Emit(int code, std::size_t from, std::span<NByte> out) {
  const std::size_t remaining = length_[code] - from;
  const std::size_t count = std::min(remaining, out.size());
  CopyString(code, from, count, out.data());
  if (count < remaining) {
    pendingCode_ = code;
    pendingFrom_ = from + count;
  } else {
    pendingCode_ = -1;
  }
  return count;
}

std::size_t TiffLzwDecoder::Decode(std::span<NByte> out) {
  std::size_t written = 0;
  if (pendingCode_ >= 0) written = Emit(pendingCode_, pendingFrom_, out);
  while (written < out.size() && !ended_) {
    const int code = NextCode();
    if (code < 0 || code == kEndCode) {
      ended_ = true;
    } else if (code == kClearCode) {
      Clear();
    } else if (previousCode_ < 0) {
      // After a clear only single bytes are known.
      if (code >= kClearCode) {
        ended_ = true;
      } else {
        out[written++] = static_cast<NByte>(code);
        previousCode_ = code;
      }
    } else if (code > nextCode_) {
      ended_ = true;
    } else {
      // The next free code stands for the previous string and its own first
      // byte; any other adds the previous string and the code's first byte.
      // Codes are at most 12 bits, so the next free code is always in the
      // table when it comes.
      const NByte last = code == nextCode_ ? first_[previousCode_] : first_[code];
      AddString(previousCode_, last);
      written += Emit(code, 0, out.subspan(written));
      previousCode_ = code;
    }
  }
  return written;
}

}  // namespace nraster::tiff
