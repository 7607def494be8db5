// Option values read as numbers: the whole text must be one number of the
// type and lie within the range. What is wrong is thrown as
// std::invalid_argument with a text that quotes the value, never the name
// of a conversion function.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace commandline {

// "a whole number from 1 to 100": the range a value must lie in, as a user
// reads it; an infinite bound is no bound.
std::string RangeText(double min, double max, bool whole);

// A bound of the type's own as no bound.
template <typename T>
double Bound(T bound) {
  if (bound == std::numeric_limits<T>::lowest()) return -std::numeric_limits<double>::infinity();
  if (bound == std::numeric_limits<T>::max()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(bound);
}

// A number as short as it reads exactly ("0.5", "500").
std::string RealText(double value);

// "four": a count of things as a sentence says it.
std::string CountText(std::size_t count);

// What is wrong with a value read as a number, quoting it.
[[noreturn]] void ThrowNotANumber(std::string_view text, bool whole);
[[noreturn]] void ThrowOutOfRange(std::string_view text, double min, double max, bool whole);

// The whole text as one number of T, an integer type or double, from min to
// max. std::from_chars reads it as a user writes it on any machine: no white
// space, no sign but a minus, no hexadecimal, no locale's decimal comma.
template <typename T>
T ParseInRange(std::string_view text, T min, T max) {
  constexpr bool kWhole = std::integral<T>;
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  const bool tooLarge = error == std::errc::result_out_of_range;
  bool readable = !text.empty() && stop == end && (error == std::errc() || tooLarge);
  if constexpr (!kWhole) readable = readable && !std::isnan(value);
  if (!readable) ThrowNotANumber(text, kWhole);
  bool inRange = !tooLarge && value >= min && value <= max;
  if constexpr (!kWhole) inRange = inRange && std::isfinite(value);
  if (!inRange) ThrowOutOfRange(text, Bound(min), Bound(max), kWhole);
  return value;
}

template <typename T>
T ParseNumber(std::string_view text, T min, T max) {
  if constexpr (std::integral<T>) {
    return ParseInRange<T>(text, min, max);
  } else {
    // Read as a double within T's finite range: a float's own bounds would
    // otherwise let 1e300 through, which no float holds.
    constexpr double kLargest = std::numeric_limits<T>::max();
    return static_cast<T>(ParseInRange<double>(text, std::max<double>(min, -kLargest),
                                               std::min<double>(max, kLargest)));
  }
}

// A list of numbers separated by commas, each within the range.
template <typename T>
std::vector<T> ParseNumberList(std::string_view text, T min, T max) {
  std::vector<T> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    values.push_back(ParseNumber<T>(text.substr(start, comma - start), min, max));
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}

// Exactly `count` numbers as ParseNumberList reads them; `form` names them
// as the option's help does ("X1,Y1,X2,Y2").
template <typename T>
std::vector<T> ParseNumberList(std::string_view text, T min, T max, std::size_t count, std::string_view form) {
  std::vector<T> values = ParseNumberList(text, min, max);
  if (values.size() != count) {
    throw std::invalid_argument("'" + std::string(text) + "' is not " + CountText(count) + " numbers " +
                                std::string(form));
  }
  return values;
}

}  // namespace commandline
