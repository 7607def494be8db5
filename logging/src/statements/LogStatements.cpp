/*
 * Takes log statements in several forms and passes each on to BackEndLogEntry as one text with its
 * length. LogPuts, LogPrintf and LogAssertFailure test the severity first and return 0 when it
 * does not pass. Pieces are joined into a JoinedEntry on the way, and that path runs under
 * CallGuarded because the joining can throw.
 */
#include "logging/LogStatements.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "statements/JoinedEntry.h"
#include "logging/BailOut.h"
#include "logging/LogCore.h"

namespace logging {
namespace {

std::int32_t JoinAndLog(std::int32_t severity, std::uint32_t count, const LogPiece* pieces) {
  const JoinedEntry entry(count, pieces);
  return BackEndLogEntry(severity, entry.data(), entry.size());
}

}  // namespace

// Makes no severity test of its own, so a caller that wants filtering has to do it first, as
// LogAssertFailure does.
std::int32_t LogPieces(std::int32_t severity, std::uint32_t count, const LogPiece* pieces) {
  return CallGuarded(JoinAndLog, severity, count, pieces);
}

std::int32_t LogPuts(std::int32_t severity, const char* text) {
  if (!SeverityPasses(severity)) return 0;
  return BackEndLogEntry(severity, LogPieceText(text), LogPieceLength(text));
}

std::int32_t LogPrintf(std::int32_t severity, const char* format, ...) {
  if (!SeverityPasses(severity)) return 0;
  constexpr std::size_t kCapacity = 4096;
  // The zero fill gives strlen an end to find if vsnprintf fails.
  char buffer[kCapacity] = {};
  std::va_list arguments;
  va_start(arguments, format);
  // The return value is the length of the uncut text, so a result of 5000 has to be limited to the
  // 4095 characters really in the buffer.
  const int printed = std::vsnprintf(buffer, kCapacity, format, arguments);
  va_end(arguments);
  // A longer text is cut to the buffer; an encoding failure keeps what was
  // printed before it.
  const std::size_t length =
      printed < 0 ? std::strlen(buffer) : std::min<std::size_t>(printed, kCapacity - 1);
  return BackEndLogEntry(severity, buffer, static_cast<std::uint32_t>(length));
}

std::int32_t LogAssertFailure(std::int32_t severity, const char* fileAndLine, const char* message) {
  if (!SeverityPasses(severity)) return 0;
  const LogPiece pieces[] = {{kMeasuredPieceLength, fileAndLine}, {kMeasuredPieceLength, message}};
  const std::int32_t result = LogPieces(severity, 2, pieces);
  // These failures are reported over the bail-out channel so that the assertion does not go
  // unnoticed; other results are only returned to the caller.
  if (result == kLogOutOfMemory) {
    BailOut(kEmergency, "out-of-memory condition occurred when reporting assertion failure",
            nullptr);
  } else if (result == kLogGeneralException || result == kLogUnknownError) {
    BailOut(kEmergency, "assertion failed", nullptr);
  }
  return result;
}

}  // namespace logging
