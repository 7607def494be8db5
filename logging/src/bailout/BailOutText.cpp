/*
 * Builds the bail-out texts in caller-supplied buffers of fixed size, without allocating. Shorten
 * decides how many characters of message and qualifier survive, and JoinQualifiedMessage then
 * copies just those. ComposeBailOutLine puts the time in front of a message and cuts only the
 * message.
 */
#include "bailout/BailOutText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace logging {
namespace {

// Leaves room for two separator characters (": " or CR LF) and the NUL.
constexpr std::size_t kBudget = kBailOutLineCapacity - 3;
constexpr std::size_t kShortQualifier = 681;
constexpr std::size_t kShortMessage = 1363;
constexpr std::size_t kHalfBudget = 1022;

// Shortens message and qualifier in place so that both with ": " fit.
void Shorten(std::size_t& messageLength, std::size_t& qualifierLength) {
  const std::size_t m = messageLength;
  const std::size_t q = qualifierLength;
  if (m + q + 2 <= kBailOutLineCapacity - 1) return;
  // A short qualifier is kept whole and the message pays: lengths 3000 and 100 become 1945 and
  // 100, which with the separator make 2047.
  if (q < kShortQualifier && m > kBudget - q) {
    messageLength = kBudget - q;
  } else if (m < kShortMessage && q > kBudget - m) {
    qualifierLength = kBudget - m;
  } else if (m > kBudget && q > kBudget) {
    // With both lengths above the budget, the unsigned subtractions in the other branches would
    // wrap around. Halving gives 1022 + 2 + 1022 = 2046 characters.
    messageLength = kHalfBudget;
    qualifierLength = kHalfBudget;
  } else if (m > q) {
    // The qualifier is at most kBudget here, because the case of both being longer is already
    // handled, so the difference cannot wrap.
    messageLength = kBudget - q;
  } else {
    qualifierLength = kBudget - m;
  }
}

}  // namespace

void JoinQualifiedMessage(std::string_view message, std::string_view qualifier,
                          char (&buffer)[kBailOutLineCapacity]) {
  std::size_t messageLength = message.size();
  std::size_t qualifierLength = qualifier.size();
  Shorten(messageLength, qualifierLength);
  char* cursor = buffer;
  std::memcpy(cursor, message.data(), messageLength);
  cursor += messageLength;
  if (qualifierLength != 0) {
    std::memcpy(cursor, ": ", 2);
    std::memcpy(cursor + 2, qualifier.data(), qualifierLength);
    cursor += 2 + qualifierLength;
  }
  *cursor = '\0';
}

std::size_t ComposeBailOutLine(const SYSTEMTIME& time, std::string_view message,
                               char (&line)[kBailOutLineCapacity]) {
  // Each field is bounded to its digits, so the prefix is always 21 characters.
  const int prefixLength = std::snprintf(
      line, kBailOutLineCapacity, "%04u%02u%02u-%02u%02u%02u.%03u: ", time.wYear % 10000u,
      time.wMonth % 100u, time.wDay % 100u, time.wHour % 100u, time.wMinute % 100u,
      time.wSecond % 100u, time.wMilliseconds % 1000u);
  const std::size_t prefix = static_cast<std::size_t>(prefixLength);
  // With the 21-character prefix, up to 2024 message characters fit. CR and LF then take indices
  // 2045 and 2046, and the NUL takes the last one, 2047.
  const std::size_t messageLength = std::min(message.size(), kBudget - prefix);
  std::memcpy(line + prefix, message.data(), messageLength);
  std::size_t length = prefix + messageLength;
  line[length++] = '\r';
  line[length++] = '\n';
  line[length] = '\0';
  return length;
}

}  // namespace logging
