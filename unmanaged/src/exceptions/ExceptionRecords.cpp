/*
 * Writes error log records for throws, catches and plain texts, each led by its source site.
 * RecordsPass is asked first, so that no text is built for a record that would be dropped; the
 * pieces then go to LogSiteRecord as pairs of length and text. Exceptions raised while building or
 * writing a record are swallowed, so that logging cannot replace the exception being handled.
 */
#include "unmanaged/exceptions/ExceptionRecords.h"

#include <string>

#include "unmanaged/exceptions/ExceptionText.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"
#include "unmanaged/logger/FrameworkLogLevel.h"
#include "logging/IntegerPiece.h"
#include "logging/LogPiece.h"
#include "logging/LogStatements.h"

namespace zandrel {

namespace {

constexpr std::int32_t kMeasured = logging::kMeasuredPieceLength;

bool RecordsPass() noexcept {
  return FrameworkLoggingOn() && logging::SeverityPasses(logging::kError);
}

// Writes "<file>(<line>) [<function>]: " followed by the given pairs of
// length and text, through the Error statement of the total piece count.
template <typename... Tail>
void LogSiteRecord(const SourceSite& site, const Tail&... tail) {
  logging::IntegerPiece line(site.line);
  const auto write = [](const auto&... pairs) {
    // Six pairs come from the site and the rest from the tail: one tail pair gives 7, two give 8
    // and four give 10. Another count matches no branch and writes nothing, so a new tail length
    // needs a branch of its own.
    constexpr std::size_t kPieces = sizeof...(pairs) / 2;
    if constexpr (kPieces == 7) logging::LogErrorPieces7(pairs...);
    if constexpr (kPieces == 8) logging::LogErrorPieces8(pairs...);
    if constexpr (kPieces == 10) logging::LogErrorPieces10(pairs...);
  };
  write(kMeasured, site.file, 1, "(", static_cast<std::int32_t>(line.size()), line.data(), 3, ") [",
        kMeasured, site.function, 3, "]: ", tail...);
}

// Takes a function instead of a finished text, so that the text is built only when needed and
// inside the try block.
template <typename MakeText>
void LogCatchRecord(const SourceSite& site, const char* header, MakeText makeText) noexcept {
  if (!RecordsPass()) return;
  try {
    const std::string text = makeText();
    LogSiteRecord(site, kMeasured, header, static_cast<std::int32_t>(text.size()), text.c_str());
  } catch (...) {
  }
}

}  // namespace

void LogThrowRecord(const SourceSite& site, const char* className,
                    const Exception& exception) noexcept {
  if (!RecordsPass()) return;
  try {
    const std::string text = exception.ToString();
    LogSiteRecord(site, kMeasured, texts::kThrow, kMeasured, className, 1, " ",
                  static_cast<std::int32_t>(text.size()), text.c_str());
  } catch (...) {
  }
}

void ReportCaughtException(const SourceSite& site) noexcept {
  // The text reads the trace, so it is built before the trace is cleared.
  try {
    // Needs a current exception, so the function must be called from a catch block; otherwise this
    // statement ends the program.
    throw;
  } catch (const Exception& exception) {
    LogCatchRecord(site, texts::kExceptionCaught, [&] { return FormatException(exception); });
  } catch (const std::exception& exception) {
    LogCatchRecord(site, texts::kExceptionCaught, [&] { return FormatStdException(exception); });
  } catch (...) {
    LogCatchRecord(site, texts::kUnknownExceptionCaught, FormatUnknownException);
  }
  // Reached even when nothing was logged, so that old sites do not show up under the thread's next
  // exception.
  ClearThrowSiteTrace();
}

void LogLocalAllocFailure(const SourceSite& site) noexcept {
  LogSiteText(site, texts::kLocalAllocFailed);
}

void LogSiteText(const SourceSite& site, const char* text) noexcept {
  if (!RecordsPass()) return;
  try {
    LogSiteRecord(site, kMeasured, text);
  } catch (...) {
  }
}

}  // namespace zandrel
