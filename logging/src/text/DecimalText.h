// Decimal text of integers without the C run time's print functions.
#pragma once

#include <concepts>
#include <type_traits>

namespace logging {

// Room for the longest 64-bit decimal text: a sign and 20 digits.
inline constexpr int kMaxDecimalLength = 21;

// Writes the decimal text of the value backwards so that it ends just before
// end, and returns its first character. Remainders of a negative value are
// negative and index the digit row to the left of its '0', so the most
// negative value needs no negation.
template <std::integral Integer>
char* WriteDecimalBackwards(Integer value, char* end) {
  static constexpr char kDigitRow[] = "9876543210123456789";
  const char* const zero = kDigitRow + 9;
  const bool negative = value < 0;
  char* cursor = end;
  do {
    *--cursor = zero[value % 10];
    value /= 10;
  } while (value != 0);
  if (negative) *--cursor = '-';
  return cursor;
}

}  // namespace logging
