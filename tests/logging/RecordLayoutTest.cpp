#include <gtest/gtest.h>

#include <string>

#include "LoggingTestEnvironment.h"
#include "ThreadNumber.h"
#include "logging/BackEndContext.h"
#include "logging/BackEndFlags.h"
#include "logging/LogSeverity.h"

namespace {

using pantheios::util::backends::Context;
using pantheios::util::backends::RecordPieces;

// Keeps the last record it was handed, joined.
class RecordingContext final : public Context {
 public:
  explicit RecordingContext(std::uint32_t flags) : Context("0", 1, flags, 0xF) {}

  std::string line;
  std::int32_t severity = -1;
  std::int32_t extendedSeverity = -1;

 protected:
  std::int32_t WritePieces(std::int32_t stock, std::int32_t extended, RecordPieces pieces,
                           std::uint32_t totalLength) override {
    line.clear();
    for (const logging::LogPiece& piece : pieces) line.append(piece.text, piece.length);
    EXPECT_EQ(line.size(), totalLength);
    severity = stock;
    extendedSeverity = extended;
    return static_cast<std::int32_t>(totalLength);
  }
};

std::string Record(std::uint32_t flags, std::int32_t severity = logging::kError) {
  RecordingContext context(flags);
  context.LogEntry(severity, "entry", 5);
  return context.line;
}

const std::string kThread = std::to_string(logging::CurrentThreadNumber());

}  // namespace

TEST(RecordLayout, FlagWords) {
  logging::test::ScopedTestEnvironment environment("en-US");
  using namespace logging;
  struct Case {
    std::uint32_t flags;
    std::string expected;
  } const cases[] = {
      {0, "[0." + kThread + ", 3/9/2024 2:03:07.045 PM; Error]: entry"},
      {kHideProcessId, "[" + kThread + ", 3/9/2024 2:03:07.045 PM; Error]: entry"},
      {kHideThreadId, "[0, 3/9/2024 2:03:07.045 PM; Error]: entry"},
      {kHideProcessId | kHideThreadId, "[3/9/2024 2:03:07.045 PM; Error]: entry"},
      {kHideProcessId | kHideThreadId | kHideDateTime, "[Error]: entry"},
      {kHideProcessId | kHideThreadId | kHideDateTime | kHideSeverity, "entry"},
      {kHideDateTime, "[0." + kThread + "; Error]: entry"},
      {kHideSeverity, "[0." + kThread + ", 3/9/2024 2:03:07.045 PM]: entry"},
      {kDetailsAfterEntry, "entry [0." + kThread + ", 3/9/2024 2:03:07.045 PM; Error]"},
      {kHideDate, "[0." + kThread + ", 2:03:07.045 PM; Error]: entry"},
      {kHideTime, "[0." + kThread + ", 3/9/2024; Error]: entry"},
      {kLowResolution, "[0." + kThread + ", 3/9/2024 2:03:07 PM; Error]: entry"},
      {kUseUnixFormat, "[0." + kThread + ", Mar 09 14:03:07.045; Error]: entry"},
      {kUseUnixFormat | kHighResolution,
       "[0." + kThread + ", Mar 09 14:03:07.045123; Error]: entry"},
      {kUseUnixFormat | kLowResolution, "[0." + kThread + ", Mar 09 14:03:07; Error]: entry"},
      {kUseUnixFormat | kHideDate, "[0." + kThread + ", 14:03:07.045; Error]: entry"},
      {kUseUnixFormat | kHideTime, "[0." + kThread + ", Mar 09; Error]: entry"},
  };
  for (const Case& c : cases) EXPECT_EQ(Record(c.flags), c.expected) << std::hex << c.flags;
}

TEST(RecordLayout, RegionalSettingsAndTimeZone) {
  {
    logging::test::ScopedTestEnvironment environment("de-DE");
    EXPECT_EQ(Record(0), "[0." + kThread + ", 09.03.2024 14:03:07.045; Error]: entry");
  }
  logging::test::ScopedTestEnvironment environment("en-US");
  testsupport::ScopedEnvironment timeZone("TZ", "CET-1");
  tzset();
  EXPECT_EQ(Record(logging::kUseUnixFormat | logging::kHideDate),
            "[0." + kThread + ", 15:03:07.045; Error]: entry");
  // System time in Unix format is UTC.
  EXPECT_EQ(Record(logging::kUseUnixFormat | logging::kHideDate | logging::kUseSystemTime),
            "[0." + kThread + ", 14:03:07.045; Error]: entry");
}

TEST(RecordLayout, Severities) {
  logging::test::ScopedTestEnvironment environment;
  const std::uint32_t severityOnly =
      logging::kHideProcessId | logging::kHideThreadId | logging::kHideDateTime;
  struct Case {
    std::int32_t severity;
    const char* expected;
    std::int32_t stock;
    std::int32_t extended;
  } const cases[] = {
      {0x13, "[Error]: entry", 3, 1},
      {9, "[]: entry", 9, 0},
      {-1, "[]: entry", 15, -1},
      {0x7, "[Debug]: entry", 7, 0},
      {0, "[Emergency]: entry", 0, 0},
      {static_cast<std::int32_t>(0x80000016u), "[Informational]: entry", 6, -0x7FFFFFF},
  };
  for (const Case& c : cases) {
    RecordingContext context(severityOnly);
    context.LogEntry(c.severity, "entry", 5);
    EXPECT_EQ(context.line, c.expected) << c.severity;
    EXPECT_EQ(context.severity, c.stock) << c.severity;
    EXPECT_EQ(context.extendedSeverity, c.extended) << c.severity;
  }
}
