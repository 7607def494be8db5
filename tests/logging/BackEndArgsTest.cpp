/*
 * Tests the parsers that pick "name" and "name=value" pieces out of an argument array. Each test
 * builds an array, runs a parser over it and checks the count returned, the flags or text
 * produced, and which pieces were taken. A parser takes a piece by setting its length to zero,
 * which is how several parsers can work through one array in turn.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "logging/BackEndArgs.h"
#include "logging/BackEndFlags.h"

using logging::LogPiece;

namespace {

// A length of -1 means that the text is to be measured up to its NUL.
std::vector<LogPiece> Arguments(std::initializer_list<const char*> texts) {
  std::vector<LogPiece> arguments;
  for (const char* text : texts) arguments.push_back({-1, text});
  return arguments;
}

}  // namespace

TEST(BackEndArgs, BooleanValues) {
  struct Case {
    const char* argument;
    std::int32_t taken;
    std::uint32_t flags;
  } const cases[] = {
      {"truncate", 1, 0x100000},    {"truncate=yes", 1, 0x100000}, {"truncate=True", 1, 0x100000},
      {"truncate=on", 1, 0x100000}, {"truncate=1", 1, 0x100000},   {"truncate=FALSE", 1, 0},
      {"truncate=no", 1, 0},        {"truncate=maybe", 0, 0},      {"truncate=falsey", 0, 0},
      {"truncate=", 0, 0},          {"Truncate=1", 0, 0},          {"", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<LogPiece> arguments = Arguments({c.argument});
    std::uint32_t flags = 0;
    EXPECT_EQ(logging::ParseBooleanArg(1, arguments.data(), "truncate", false,
                                       logging::kTruncateFile, &flags),
              c.taken)
        << c.argument;
    EXPECT_EQ(flags, c.flags) << c.argument;
    // The zero length and the returned count must agree. The empty argument has to stay at -1:
    // storing its measured length of 0 would make it look taken.
    EXPECT_EQ(arguments[0].length == 0, c.taken == 1) << c.argument;
  }
}

TEST(BackEndArgs, FirstBooleanArgumentIsTaken) {
  std::vector<LogPiece> arguments = Arguments({"truncate=maybe", "truncate=no", "truncate=yes"});
  std::uint32_t flags = 0;
  // The search stops at the first piece with a valid value, even when that value is false, so
  // "truncate=yes" never gets to set the flag.
  EXPECT_EQ(logging::ParseBooleanArg(3, arguments.data(), "truncate", false, 0x100000, &flags), 1);
  EXPECT_EQ(flags, 0u);
  EXPECT_NE(arguments[0].length, 0);  // not a boolean: left for later parsers
  EXPECT_EQ(arguments[1].length, 0);
  EXPECT_NE(arguments[2].length, 0);
}

TEST(BackEndArgs, TextArgument) {
  std::vector<LogPiece> arguments = Arguments({"file", "fileName=a=b.log", "fileName=c.log"});
  std::string_view value;
  EXPECT_EQ(logging::ParseTextArg(3, arguments.data(), "fileName", &value), 1);
  EXPECT_EQ(value, "a=b.log");
  EXPECT_EQ(arguments[1].length, 0);
  // The first match now has length zero, so the same call moves on to the next one.
  EXPECT_EQ(logging::ParseTextArg(3, arguments.data(), "fileName", &value), 1);
  EXPECT_EQ(value, "c.log");
  EXPECT_EQ(logging::ParseTextArg(3, arguments.data(), "fileName", &value), 0);
}

TEST(BackEndArgs, StockArguments) {
  std::vector<LogPiece> arguments =
      Arguments({"showProcessId=no", "showThreadId=false", "showSeverity=yes", "useUNIXFormat",
                 "highResolution=1", "showDate=0", "showDate=0", "showDetailsAtStart=on",
                 "truncate", "useSystemTime=bad"});
  std::uint32_t flags = 0;
  // The first eight pieces are taken. "showSeverity=yes" counts although it sets no flag, and so
  // does the repeated "showDate=0".
  EXPECT_EQ(logging::ParseStockArgs(static_cast<std::uint32_t>(arguments.size()), arguments.data(),
                                    &flags),
            8);
  EXPECT_EQ(flags, logging::kHideProcessId | logging::kHideThreadId | logging::kUseUnixFormat |
                       logging::kHighResolution | logging::kHideDate | logging::kDetailsAfterEntry);
  EXPECT_NE(arguments[8].length, 0);  // not a layout key
  EXPECT_NE(arguments[9].length, 0);  // not a boolean
}
