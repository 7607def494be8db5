/*
 * Puts numbers, counts and ranges into words for option errors: both throwing functions quote the
 * rejected text, and the range error adds the wording that RangeText builds out of RealText.
 */
#include "commandline/Values.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace commandline {

namespace {

bool Unbounded(double bound) { return std::isinf(bound); }

}  // namespace

std::string RealText(double value) {
  char text[32];
  // Fifteen significant digits hide binary rounding: 0.1 prints as 0.1, not 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string RangeText(double min, double max, bool whole) {
  const char* kind = whole ? "a whole number" : "a number";
  // The infinities are what Bound makes of a type's own limits, so a minimum of 1 with no upper
  // bound reads "a whole number of at least 1".
  if (Unbounded(min) && Unbounded(max)) return kind;
  if (Unbounded(max)) return std::string(kind) + " of at least " + RealText(min);
  if (Unbounded(min)) return std::string(kind) + " of at most " + RealText(max);
  return std::string(kind) + " from " + RealText(min) + " to " + RealText(max);
}

void ThrowNotANumber(std::string_view text, bool whole) {
  throw std::invalid_argument("'" + std::string(text) + (whole ? "' is not a whole number" : "' is not a number"));
}

void ThrowOutOfRange(std::string_view text, double min, double max, bool whole) {
  throw std::invalid_argument("'" + std::string(text) + "' is out of range (" + RangeText(min, max, whole) + ")");
}

std::string CountText(std::size_t count) {
  static constexpr const char* kWords[] = {"no", "one", "two", "three", "four", "five",
                                           "six", "seven", "eight", "nine", "ten"};
  // Counts past the table fall back to digits: 10 gives "ten", 11 gives "11".
  return count < std::size(kWords) ? kWords[count] : std::to_string(count);
}

}  // namespace commandline
