/*
 * Exercises the default locale, time and date formatting with and without a picture, locale
 * information, and the error codes of refused calls. Time and Date wrap the buffer interface, so
 * the tables can compare plain strings. The fixture starts a test without a locale choice; a test
 * that needs another default sets the variable in its own scope. Failing calls are recognised by
 * the result 0 together with the last error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Environment.h"
#include "platform/WinError.h"
#include "platform/WinLocale.h"
#include "support/ScopedEnvironment.h"

namespace {

constexpr LCID kGerman = 0x0407;
constexpr LCID kEnglish = 0x0409;

// The weekday field is left at 0, so day names must be worked out from the date: 4 March 2021 has
// to give Thursday although the field says Sunday.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, ms};
}

const SYSTEMTIME kJustAfterMidnight = At(2021, 3, 4, 0, 5, 7, 45);

// Gives "<failed>" when the call returns 0, so a failure shows up as a text mismatch and the
// unfilled buffer is not read. A null picture leaves the form to the locale and the flags.
std::string Time(LCID locale, const SYSTEMTIME& time, const char* picture = nullptr, DWORD flags = 0) {
  char buffer[64];
  const int written = GetTimeFormatA(locale, flags, &time, picture, buffer, 64);
  return written > 0 ? std::string(buffer) : "<failed>";
}

std::string Date(LCID locale, const SYSTEMTIME& date, const char* picture = nullptr, DWORD flags = 0) {
  char buffer[64];
  const int written = GetDateFormatA(locale, flags, &date, picture, buffer, 64);
  return written > 0 ? std::string(buffer) : "<failed>";
}

class LocaleTest : public testing::Test {
 protected:
  testsupport::ScopedEnvironment locale_{platform::kLocaleVariable, nullptr};
};

TEST_F(LocaleTest, EnglishByDefaultGermanByChoice) {
  EXPECT_EQ(GetUserDefaultLCID(), kEnglish);
  EXPECT_EQ(Time(LOCALE_USER_DEFAULT, kJustAfterMidnight), "12:05:07 AM");
  EXPECT_EQ(Date(LOCALE_USER_DEFAULT, kJustAfterMidnight), "3/4/2021");

  // As a local it ends before the fixture's member, so the two settings of the same variable are
  // nested.
  testsupport::ScopedEnvironment german(platform::kLocaleVariable, "de-DE");
  EXPECT_EQ(GetUserDefaultLCID(), kGerman);
  EXPECT_EQ(GetSystemDefaultLCID(), kGerman);
  EXPECT_EQ(Time(LOCALE_USER_DEFAULT, kJustAfterMidnight), "00:05:07");
  EXPECT_EQ(Date(LOCALE_SYSTEM_DEFAULT, kJustAfterMidnight), "04.03.2021");
  // An explicit locale wins over the choice.
  EXPECT_EQ(Time(kEnglish, kJustAfterMidnight), "12:05:07 AM");
}

// Covers the edges of clock and calendar: 13:45 turns into 1:45 PM, noon stays 12 PM, 2000 has a
// leap day, and 1601 is the earliest year these functions take. The German month is expected as
// UTF-8, where the bytes C3 A4 are one letter.
TEST_F(LocaleTest, BothTablesFormatTheirPictures) {
  struct Case {
    LCID locale;
    SYSTEMTIME time;
    const char* expectedTime;
    const char* expectedLongDate;
  } const cases[] = {
      {kEnglish, At(2021, 3, 4, 13, 45, 0, 0), "1:45:00 PM", "Thursday, March 4, 2021"},
      {kEnglish, At(2000, 2, 29, 12, 0, 9, 0), "12:00:09 PM", "Tuesday, February 29, 2000"},
      {kGerman, At(2021, 3, 4, 13, 45, 0, 0), "13:45:00", "Donnerstag, 4. M\xC3\xA4rz 2021"},
      {kGerman, At(1601, 1, 1, 9, 5, 7, 0), "09:05:07", "Montag, 1. Januar 1601"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Time(c.locale, c.time), c.expectedTime);
    EXPECT_EQ(Date(c.locale, c.time, nullptr, DATE_LONGDATE), c.expectedLongDate);
  }
}

// Doubling a letter pads the number: HH gives 09 where H gives 9. Inside quotes, two quotes stand
// for one, so 'o''clock' prints o'clock. Forcing 24 hours changes the hour but keeps the English
// marker, so five past midnight becomes 0:05:07 AM.
TEST_F(LocaleTest, TimePicturesAndFlags) {
  const SYSTEMTIME nine = At(2021, 3, 4, 9, 5, 7, 45);
  struct Case {
    const SYSTEMTIME* time;
    const char* picture;
    DWORD flags;
    const char* expected;
  } const cases[] = {
      {&nine, "HH:mm:ss", 0, "09:05:07"},
      {&nine, "H:mm:ss", 0, "9:05:07"},
      {&kJustAfterMidnight, "hh:m:s t", 0, "12:5:7 A"},
      {&kJustAfterMidnight, "h 'o''clock' tt", 0, "12 o'clock AM"},
      {&kJustAfterMidnight, nullptr, TIME_NOSECONDS, "12:05 AM"},
      {&kJustAfterMidnight, nullptr, TIME_NOMINUTESORSECONDS, "12 AM"},
      {&kJustAfterMidnight, nullptr, TIME_NOTIMEMARKER, "12:05:07"},
      {&kJustAfterMidnight, nullptr, TIME_FORCE24HOURFORMAT, "0:05:07 AM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Time(kEnglish, *c.time, c.picture, c.flags), c.expected) << c.picture << " " << c.flags;
  }
}

// The count of letters picks the form: d gives 4, dd 04 and ddd Thu; MMM gives Mar and MMMM March.
TEST_F(LocaleTest, DatePictures) {
  struct Case {
    const char* picture;
    const char* expected;
  } const cases[] = {
      {"d/M/yy", "4/3/21"},
      {"dd MMM yyyy", "04 Mar 2021"},
      {"ddd, MMMM d", "Thu, March 4"},
      {"'day' d", "day 4"},
      {"y", "21"},
  };
  for (const Case& c : cases) EXPECT_EQ(Date(kEnglish, kJustAfterMidnight, c.picture), c.expected);
}

TEST_F(LocaleTest, LocaleInfo) {
  char buffer[32];
  // The result counts the terminator: eight characters give 9.
  EXPECT_EQ(GetLocaleInfoA(kGerman, LOCALE_STIMEFORMAT, buffer, 32), 9);
  EXPECT_STREQ(buffer, "HH:mm:ss");
  EXPECT_EQ(GetLocaleInfoA(kEnglish, LOCALE_S2359 | LOCALE_NOUSEROVERRIDE, buffer, 32), 3);
  EXPECT_STREQ(buffer, "PM");
  // Month names are numbered in a row, so adding 11 to the first reaches the twelfth.
  EXPECT_EQ(GetLocaleInfoA(kEnglish, LOCALE_SMONTHNAME1 + 11, buffer, 32), 9);
  EXPECT_STREQ(buffer, "December");
  // With size 0 nothing is written and the result is the size needed, here ten characters and the
  // terminator.
  EXPECT_EQ(GetLocaleInfoA(kGerman, LOCALE_SSHORTDATE, nullptr, 0), 11);
}

// "12:05:07 AM" has 11 characters and needs 12 with its terminator, so a size of 11 just fails.
// The DATE_SHORTDATE row also passes a date that does not exist, yet expects ERROR_INVALID_FLAGS:
// a flag combined with a picture is reported ahead of the bad date.
TEST_F(LocaleTest, Failures) {
  char buffer[64];
  const SYSTEMTIME noLeapDay = At(2021, 2, 29, 0, 0, 0, 0);
  const SYSTEMTIME hour24 = At(2021, 2, 1, 24, 0, 0, 0);
  struct Case {
    std::function<int()> call;
    DWORD error;
  } const cases[] = {
      {[&] { return GetTimeFormatA(kEnglish, 0, &kJustAfterMidnight, nullptr, buffer, 11); },
       ERROR_INSUFFICIENT_BUFFER},
      {[&] { return GetTimeFormatA(kEnglish, 0, &kJustAfterMidnight, nullptr, buffer, -1); },
       ERROR_INVALID_PARAMETER},
      {[&] { return GetLocaleInfoA(0x0411, LOCALE_SNAME, buffer, 64); }, ERROR_INVALID_PARAMETER},
      {[&] { return GetLocaleInfoA(kEnglish, 0x7777, buffer, 64); }, ERROR_INVALID_FLAGS},
      {[&] { return GetDateFormatA(kEnglish, DATE_SHORTDATE, &noLeapDay, "d", buffer, 64); },
       ERROR_INVALID_FLAGS},
      {[&] { return GetDateFormatA(kEnglish, 0, &noLeapDay, nullptr, buffer, 64); },
       ERROR_INVALID_PARAMETER},
      {[&] { return GetTimeFormatA(kEnglish, 0, &hour24, nullptr, buffer, 64); },
       ERROR_INVALID_PARAMETER},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Cleared before each call, so a code left by the previous row cannot pass for this one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(cases[i].call(), 0) << "case " << i;
    EXPECT_EQ(GetLastError(), cases[i].error) << "case " << i;
  }
}

}  // namespace
