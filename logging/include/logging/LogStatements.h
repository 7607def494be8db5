// Log statements: a severity and a row of text pieces, joined into one entry
// and handed to the logging core in one call. Nothing is formatted when the
// severity does not pass.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "logging/LogPiece.h"
#include "logging/LogSeverity.h"

namespace logging {

inline constexpr std::size_t kMaxStatementPieces = 32;

// Joins the pieces without separators and hands the entry to the core.
// Returns the back-end's result (bytes written, or 0 while lines are held in
// memory) or a negative result code. Pieces whose length is still negative
// are resolved here.
std::int32_t LogPieces(std::int32_t severity, std::uint32_t count, const LogPiece* pieces);

// LogPieces over 1 to 32 pieces given as arguments; no severity test.
template <typename... Pieces>
  requires(sizeof...(Pieces) >= 1 && sizeof...(Pieces) <= kMaxStatementPieces &&
           (std::same_as<Pieces, LogPiece> && ...))
std::int32_t LogDispatch(std::int32_t severity, const Pieces&... pieces) {
  const LogPiece row[] = {pieces...};
  return LogPieces(severity, sizeof...(Pieces), row);
}

namespace detail {

enum class PairOrder { kTextThenLength, kLengthThenText };

template <PairOrder kOrder>
void FillPieces(LogPiece*) {}

template <PairOrder kOrder, typename First, typename Second, typename... Rest>
void FillPieces(LogPiece* out, const First& first, const Second& second, const Rest&... rest) {
  const char* text;
  std::int32_t length;
  if constexpr (kOrder == PairOrder::kTextThenLength) {
    text = first;
    length = static_cast<std::int32_t>(second);
  } else {
    length = static_cast<std::int32_t>(first);
    text = second;
  }
  *out = LogPiece{static_cast<std::int32_t>(ResolvePieceLength(text, length)), text};
  FillPieces<kOrder>(out + 1, rest...);
}

template <PairOrder kOrder, typename... Pairs>
std::int32_t LogPairs(std::int32_t severity, const Pairs&... pairs) {
  constexpr std::size_t kCount = sizeof...(Pairs) / 2;
  static_assert(sizeof...(Pairs) % 2 == 0 && kCount >= 1 && kCount <= kMaxStatementPieces,
                "a statement takes 1 to 32 pairs");
  LogPiece row[kCount];
  FillPieces<kOrder>(row, pairs...);
  return LogPieces(severity, kCount, row);
}

}  // namespace detail

// Tests the severity, then logs 1 to 32 pairs of text and length (a negative
// length is resolved as in ResolvePieceLength). Returns 0 when the severity
// does not pass.
template <typename... TextsAndLengths>
std::int32_t LogChecked(std::int32_t severity, const TextsAndLengths&... textsAndLengths) {
  if (!SeverityPasses(severity)) return 0;
  return detail::LogPairs<detail::PairOrder::kTextThenLength>(severity, textsAndLengths...);
}

// The framework's Error statements: pairs of length and text, logged at
// severity Error without a severity test (the caller makes it). Logging never
// fails the caller, so the result is dropped.
template <typename... LengthsAndTexts>
  requires(sizeof...(LengthsAndTexts) == 14)
void LogErrorPieces7(const LengthsAndTexts&... lengthsAndTexts) {
  detail::LogPairs<detail::PairOrder::kLengthThenText>(kError, lengthsAndTexts...);
}

template <typename... LengthsAndTexts>
  requires(sizeof...(LengthsAndTexts) == 16)
void LogErrorPieces8(const LengthsAndTexts&... lengthsAndTexts) {
  detail::LogPairs<detail::PairOrder::kLengthThenText>(kError, lengthsAndTexts...);
}

template <typename... LengthsAndTexts>
  requires(sizeof...(LengthsAndTexts) == 20)
void LogErrorPieces10(const LengthsAndTexts&... lengthsAndTexts) {
  detail::LogPairs<detail::PairOrder::kLengthThenText>(kError, lengthsAndTexts...);
}

// Tests the severity, then logs a NUL-terminated text.
std::int32_t LogPuts(std::int32_t severity, const char* text);

// Tests the severity, then logs the printf-formatted text, cut to 4095
// characters.
std::int32_t LogPrintf(std::int32_t severity, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Tests the severity, then logs the two texts joined without separator. When
// the entry cannot be built or written, a bail-out line says so.
std::int32_t LogAssertFailure(std::int32_t severity, const char* fileAndLine,
                              const char* message);

}  // namespace logging
