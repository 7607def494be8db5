// Severities of log entries and the core's fixed severity ceiling.
#pragma once

#include <cstdint>

namespace logging {

// The eight stock severities. A severity argument is a signed 32-bit word
// whose low four bits are the stock severity; the bits above them carry
// extended information that only the back-end interprets.
enum LogSeverity : std::int32_t {
  kEmergency = 0,
  kAlert = 1,
  kCritical = 2,
  kError = 3,
  kWarning = 4,
  kNotice = 5,
  kInformational = 6,
  kDebug = 7,
};

inline constexpr std::int32_t kStockSeverityMask = 0xF;
inline constexpr std::int32_t kSeverityCeiling = kNotice;

// 1 when an entry of this severity is logged at all, else 0. Every statement
// asks this before it builds any text, so it is one comparison.
constexpr std::int32_t SeverityPasses(std::int32_t severity) {
  return (severity & kStockSeverityMask) <= kSeverityCeiling ? 1 : 0;
}

// The name of a stock severity as records show it ("Error"); the empty text
// for 8 to 15. When length is given it receives the name's length.
const char* SeverityName(std::int32_t stockSeverity, std::uint32_t* length = nullptr);

}  // namespace logging
