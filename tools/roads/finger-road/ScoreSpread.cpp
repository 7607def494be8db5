/*
 * Summarises scores by sorting its own copy and reading three positions.
 */
#include "finger-road/ScoreSpread.h"

#include <algorithm>
#include <cstdio>

std::string Spread(std::vector<double> values) {
  if (values.empty()) return "-";
  std::sort(values.begin(), values.end());
  // The index is cut down, not interpolated: of 10 values the median is index 4, the fifth
  // smallest.
  const auto at = [&](double q) { return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))]; };
  char text[64];
  std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f", at(0.05), at(0.5), at(0.95));
  return text;
}
