// An inserter that turns one integer into a piece of text, in decimal or
// hexadecimal, with an optional field width. The text is produced on first use.
#pragma once

#include <concepts>
#include <cstdint>

namespace logging {

// Bits of an integer piece's format.
inline constexpr std::int32_t kIntegerHexadecimal = 0x400;
inline constexpr std::int32_t kIntegerZeroFill = 0x200;
inline constexpr std::int32_t kIntegerHexPrefix = 0x100;  // "0x", with kIntegerHexadecimal

class IntegerPiece {
 public:
  // Integers of up to 32 bits take the 32-bit kinds, longer ones the 64-bit
  // kinds.
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  explicit IntegerPiece(Integer value) : IntegerPiece(value, 0, 0) {}

  // One width-and-format word: the width is its low byte read as a signed
  // byte (negative: left-justified); the format is the word with that byte
  // cleared, or 0 for a negative word.
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  IntegerPiece(Integer value, std::int32_t widthAndFormat)
      : IntegerPiece(value, static_cast<std::int8_t>(widthAndFormat & 0xFF),
                     widthAndFormat >= 0 ? widthAndFormat & ~0xFF : 0) {}

  // A width (negative: left-justified, 0: none) and a format of the bits
  // above.
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  IntegerPiece(Integer value, std::int32_t width, std::int32_t format)
      : value_(static_cast<std::uint64_t>(value)), kind_(KindOf<Integer>()), width_(width),
        format_(format) {}

  IntegerPiece(const IntegerPiece&) = delete;
  IntegerPiece& operator=(const IntegerPiece&) = delete;

  const char* data() {
    if (length_ < 0) Format();
    return text_;
  }
  std::uint32_t size() {
    if (length_ < 0) Format();
    return static_cast<std::uint32_t>(length_);
  }

 private:
  enum class Kind { kSigned32, kUnsigned32, kSigned64, kUnsigned64 };

  template <typename Integer>
  static constexpr Kind KindOf() {
    if constexpr (sizeof(Integer) <= 4) {
      return std::is_signed_v<Integer> ? Kind::kSigned32 : Kind::kUnsigned32;
    } else {
      return std::is_signed_v<Integer> ? Kind::kSigned64 : Kind::kUnsigned64;
    }
  }

  void Format();

  // A signed value is kept sign-extended; its kind says how wide it is.
  std::uint64_t value_;
  Kind kind_;
  std::int32_t width_;
  std::int32_t format_;
  std::int32_t length_ = -1;  // -1 until formatted
  char text_[129];
};

}  // namespace logging
