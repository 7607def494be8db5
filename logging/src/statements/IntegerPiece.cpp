#include "logging/IntegerPiece.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/DecimalText.h"

namespace logging {
namespace {

// Writes the lowercase hexadecimal digits of the value backwards so that they
// end just before end; returns the first digit.
char* WriteHexBackwards(std::uint64_t value, char* end) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  char* cursor = end;
  do {
    *--cursor = kHexDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return cursor;
}

}  // namespace

void IntegerPiece::Format() {
  // Sign and digits, written backwards into a work area.
  char work[kMaxDecimalLength];
  char* const workEnd = work + sizeof work;
  char* digits = workEnd;
  const bool hexadecimal = (format_ & kIntegerHexadecimal) != 0;
  if (hexadecimal) {
    const bool narrow = kind_ == Kind::kSigned32 || kind_ == Kind::kUnsigned32;
    digits = WriteHexBackwards(narrow ? value_ & 0xFFFFFFFFu : value_, workEnd);
  } else {
    switch (kind_) {
      case Kind::kSigned32:
        digits = WriteDecimalBackwards(static_cast<std::int32_t>(value_), workEnd);
        break;
      case Kind::kUnsigned32:
        digits = WriteDecimalBackwards(static_cast<std::uint32_t>(value_), workEnd);
        break;
      case Kind::kSigned64:
        digits = WriteDecimalBackwards(static_cast<std::int64_t>(value_), workEnd);
        break;
      case Kind::kUnsigned64:
        digits = WriteDecimalBackwards(value_, workEnd);
        break;
    }
  }
  std::string_view number(digits, static_cast<std::size_t>(workEnd - digits));
  std::string_view sign;
  if (number.front() == '-') {
    sign = number.substr(0, 1);
    number.remove_prefix(1);
  }
  const std::string_view prefix = hexadecimal && (format_ & kIntegerHexPrefix) != 0
                                      ? std::string_view("0x")
                                      : std::string_view();

  // A left-justified field is filled with blanks even when zero fill is asked
  // for. The field is kept within the text, so a huge width is cut.
  const bool leftJustified = width_ < 0;
  const bool zeroFill = (format_ & kIntegerZeroFill) != 0 && !leftJustified;
  const std::size_t capacity = sizeof text_ - 1;
  const std::size_t fieldWidth =
      std::min<std::size_t>(static_cast<std::size_t>(std::llabs(static_cast<long long>(width_))),
                            capacity - prefix.size());
  const std::size_t bodyLength = sign.size() + number.size();
  const std::size_t fill = fieldWidth > bodyLength ? fieldWidth - bodyLength : 0;

  // "0x" stays beside its digits: blanks go outside it, zeros inside it.
  char* cursor = text_;
  const auto append = [&cursor](std::string_view part) {
    cursor = std::copy(part.begin(), part.end(), cursor);
  };
  const auto pad = [&cursor](char filler, std::size_t count) {
    std::memset(cursor, filler, count);
    cursor += count;
  };
  if (!zeroFill && !leftJustified) pad(' ', fill);
  append(prefix);
  append(sign);
  if (zeroFill) pad('0', fill);
  append(number);
  if (leftJustified) pad(' ', fill);
  *cursor = '\0';
  length_ = static_cast<std::int32_t>(cursor - text_);
}

}  // namespace logging
