// One piece of a log statement: a narrow text that the statement does not
// own and its length, which may still have to be resolved.
#pragma once

#include <cstdint>

namespace logging {

struct LogPiece {
  // 0 or more: the number of characters. Negative: still to be resolved by
  // ResolvePieceLength, either measured (bit 30 set) or searched in a window.
  std::int32_t length;
  const char* text;
};

// Length code of a NUL-terminated text that is measured when the statement
// runs.
inline constexpr std::int32_t kMeasuredPieceLength = -1;

// Length code of a text that ends at the first NUL found in the window from
// start towards end (both below 32768); see ResolvePieceLength.
std::int32_t LazyPieceLength(std::uint32_t start, std::uint32_t end);

// The length of a piece: a length of 0 or more as it is; with bit 30 set the
// measured length of the NUL-terminated text; otherwise the index of the first
// NUL in the window encoded by LazyPieceLength. A null text has length 0.
std::uint32_t ResolvePieceLength(const char* text, std::int32_t length);

// Length of a NUL-terminated text, 0 for null.
std::uint32_t LogPieceLength(const char* text);

// The text, or the empty text for null.
inline const char* LogPieceText(const char* text) { return text != nullptr ? text : ""; }

}  // namespace logging
