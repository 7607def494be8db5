// Option values read as numbers: the whole text must be one number of the
// type and lie within the range. What is wrong is thrown as
// std::invalid_argument with a text that quotes the value, never the name
// of a conversion function.
#pragma once

#include <charconv>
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

double ParseReal(std::string_view text, double min, double max);

template <std::integral T>
T ParseWhole(std::string_view text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  const std::string quoted = "'" + std::string(text) + "'";
  if (text.empty() || stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
    throw std::invalid_argument(quoted + " is not a whole number");
  }
  if (error == std::errc::result_out_of_range || value < min || value > max) {
    throw std::invalid_argument(quoted + " is out of range (" +
                                RangeText(Bound(min), Bound(max), true) + ")");
  }
  return value;
}

template <typename T>
T ParseNumber(std::string_view text, T min, T max) {
  if constexpr (std::integral<T>) {
    return ParseWhole<T>(text, min, max);
  } else {
    return static_cast<T>(ParseReal(text, Bound(min), Bound(max)));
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

}  // namespace commandline
