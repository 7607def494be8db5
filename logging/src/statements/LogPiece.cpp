/*
 * Turns a piece's length field into a character count. A non-negative field is the count itself; a
 * negative one is a code that puts off the measuring, either with strlen or by looking for a NUL
 * inside a window of two 15-bit indices.
 */
#include "logging/LogPiece.h"

#include <cstring>

namespace logging {
namespace {

constexpr std::uint32_t kMeasureBit = 0x40000000u;
constexpr std::uint32_t kWindowIndexMask = 0x7FFFu;
constexpr int kWindowEndShift = 15;

}  // namespace

// Packs the window below the sign bit and leaves kMeasureBit clear: start 2 and end 10 give
// 0x80050002. Index bits above the fifteenth are dropped.
std::int32_t LazyPieceLength(std::uint32_t start, std::uint32_t end) {
  const std::uint32_t code = 0x80000000u |
                             ((end << kWindowEndShift) & (kWindowIndexMask << kWindowEndShift)) |
                             (start & kWindowIndexMask);
  return static_cast<std::int32_t>(code);
}

std::uint32_t LogPieceLength(const char* text) {
  return text != nullptr ? static_cast<std::uint32_t>(std::strlen(text)) : 0;
}

std::uint32_t ResolvePieceLength(const char* text, std::int32_t length) {
  if (length >= 0) return static_cast<std::uint32_t>(length);
  const auto code = static_cast<std::uint32_t>(length);
  if ((code & kMeasureBit) != 0 || text == nullptr) return LogPieceLength(text);

  const std::uint32_t start = code & kWindowIndexMask;
  const std::uint32_t end = (code >> kWindowEndShift) & kWindowIndexMask;
  if (start < end) {
    const void* nul = std::memchr(text + start, '\0', end - start);
    // The result counts from the text, not from the window's start: for window 2 to 10, a NUL at
    // index 5 gives 5, and no NUL gives 10.
    return nul != nullptr ? static_cast<std::uint32_t>(static_cast<const char*>(nul) - text) : end;
  }
  // A window given backwards is searched from its start down to just above
  // its end.
  for (std::uint32_t index = start; index > end; --index) {
    if (text[index] == '\0') return index;
  }
  return start;
}

}  // namespace logging
