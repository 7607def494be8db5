#include "commandline/Values.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace commandline {

namespace {

bool Unbounded(double bound) { return std::isinf(bound); }

}  // namespace

std::string RealText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string RangeText(double min, double max, bool whole) {
  const char* kind = whole ? "a whole number" : "a number";
  if (Unbounded(min) && Unbounded(max)) return kind;
  if (Unbounded(max)) return std::string(kind) + " of at least " + RealText(min);
  if (Unbounded(min)) return std::string(kind) + " of at most " + RealText(max);
  return std::string(kind) + " from " + RealText(min) + " to " + RealText(max);
}

double ParseReal(std::string_view text, double min, double max) {
  const std::string value(text);
  const std::string quoted = "'" + value + "'";
  char* end = nullptr;
  errno = 0;
  const double number = value.empty() ? 0 : std::strtod(value.c_str(), &end);
  if (value.empty() || end != value.c_str() + value.size() || std::isnan(number)) {
    throw std::invalid_argument(quoted + " is not a number");
  }
  if (errno == ERANGE || !std::isfinite(number) || number < min || number > max) {
    throw std::invalid_argument(quoted + " is out of range (" + RangeText(min, max, false) + ")");
  }
  return number;
}

}  // namespace commandline
