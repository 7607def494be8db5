/*
 * Checks the text that a logging context puts around an entry: ids, date, time and severity, in
 * the form that the flag word, the locale and the time zone call for. Two subclasses of Context
 * override WritePieces, so LogEntry builds a record as usual and its pieces end up in memory,
 * where a test can compare them. The tests set up their environment before they log, because the
 * expected lines hold the fixed time of the virtual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "logging/LoggingTestEnvironment.h"
#include "platform/WinThread.h"
#include "logging/BackEndContext.h"
#include "logging/BackEndFlags.h"
#include "logging/LogSeverity.h"
#include "platform/Clock.h"
#include "support/FailingHeap.h"

namespace {

using pantheios::util::backends::Context;
using pantheios::util::backends::RecordPieces;

// Keeps the last record it was handed, joined.
class RecordingContext final : public Context {
 public:
  // The text "0" of length 1 stands as the process id in the record, so the expected lines do not
  // depend on the process that runs the tests.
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

// Needs a test environment in place, since LogEntry reads the time. The context is new for each
// call, so nothing it keeps can carry over from one flag word to the next.
std::string Record(std::uint32_t flags, std::int32_t severity = logging::kError) {
  RecordingContext context(flags);
  context.LogEntry(severity, "entry", 5);
  return context.line;
}

// Made during static initialisation, on the thread that later runs the test bodies, so it matches
// the id in the records.
const std::string kThread = std::to_string(GetCurrentThreadId());

}  // namespace

TEST(RecordLayout, FlagWords) {
  logging::test::ScopedTestEnvironment environment("en-US");
  using namespace logging;
  // A hidden piece takes its separator with it: without the process id the point goes, and without
  // date and time the comma goes. The clock's 45123 microseconds show as .045 by default, as
  // .045123 with kHighResolution and not at all with kLowResolution.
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
    // In a block of its own, so that the German environment is undone before the English one is
    // set up.
    logging::test::ScopedTestEnvironment environment("de-DE");
    EXPECT_EQ(Record(0), "[0." + kThread + ", 09.03.2024 14:03:07.045; Error]: entry");
  }
  logging::test::ScopedTestEnvironment environment("en-US");
  // POSIX counts the offset westwards, so CET-1 is one hour ahead of UTC and 14:03 becomes 15:03.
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
  // The low four bits are the stock severity, which gives the name; the rest, shifted right by
  // four with its sign, is the extended one. So 0x13 gives 3 and 1, and -1 gives 15 and -1. For
  // 0x80000016 the shifted value is 0xF8000001, which is -0x7FFFFFF. Stock values 9 and 15 have no
  // name and leave the brackets empty.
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

namespace {

// Writes each record into a fixed array, so that only the record's own path
// could ask the heap for memory.
class FixedBufferContext final : public Context {
 public:
  // The thread id is hidden so that the expected lines can be plain literals.
  FixedBufferContext() : Context("0", 1, logging::kHideThreadId, 0xF) {}

  std::array<char, 128> text{};
  std::size_t length = 0;

 protected:
  std::int32_t WritePieces(std::int32_t, std::int32_t, RecordPieces pieces,
                           std::uint32_t totalLength) override {
    length = 0;
    for (const logging::LogPiece& piece : pieces) {
      const auto size = static_cast<std::size_t>(piece.length);
      // A record longer than the array is refused with 0 instead of running past its end.
      if (length + size > text.size()) return 0;
      std::copy_n(piece.text, size, text.data() + length);
      length += size;
    }
    return static_cast<std::int32_t>(totalLength);
  }
};

}  // namespace

TEST(RecordLayout, ARecordAllocatesNothingAndItsDateFollowsTheClock) {
  struct Case {
    const char* locale;
    std::string_view today;
    std::string_view tomorrow;
  } const cases[] = {
      {"en-US", "[0, 3/9/2024 2:03:07.045 PM; Error]: entry",
       "[0, 3/10/2024 2:03:07.045 PM; Error]: entry"},
      {"de-DE", "[0, 09.03.2024 14:03:07.045; Error]: entry",
       "[0, 10.03.2024 14:03:07.045; Error]: entry"},
  };
  for (const Case& c : cases) {
    logging::test::ScopedTestEnvironment environment(c.locale);
    FixedBufferContext context;
    // The first record reads the regional settings and makes the day's date.
    ASSERT_GT(context.LogEntry(logging::kError, "entry", 5), 0);
    {
      // Covers the second record only; its text is compared after this scope has ended.
      const testsupport::ScopedFailingHeap failing;
      EXPECT_GT(context.LogEntry(logging::kError, "entry", 5), 0) << c.locale;
    }
    EXPECT_EQ(std::string_view(context.text.data(), context.length), c.today);

    // One day later at the same time of day, so a date kept from the record before would show. In
    // en-US the line also grows by one character, from 3/9 to 3/10.
    platform::SetWallClock(logging::test::kFixedTime + std::chrono::days(1));
    ASSERT_GT(context.LogEntry(logging::kError, "entry", 5), 0);
    EXPECT_EQ(std::string_view(context.text.data(), context.length), c.tomorrow);
  }
}
