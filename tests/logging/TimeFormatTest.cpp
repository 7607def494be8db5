/*
 * Checks how a time of day becomes text with milliseconds, by the locale's own picture or by one
 * the caller gives. Most tests go through Format, which turns the buffer and the returned count
 * into a string; the ones about capacity call the functions directly. The regional settings come
 * from the test environment, and SetInternationalValue overrides single values in the registry
 * once that environment exists. The last test asks for the length of the current time's text and
 * compares it with the text really written.
 */
#include <gtest/gtest.h>

#include <string>

#include "logging/LoggingTestEnvironment.h"
#include "logging/BackEndFlags.h"
#include "logging/TimeText.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "support/RegistryPreset.h"

using logging::test::At;

namespace {

// The count returned includes the terminating NUL, so "12:05:07.045 AM" comes back as 16 and 15
// characters are kept. A failure gives a text that no expected value equals, which keeps it apart
// from an empty result.
std::string Format(LCID locale, DWORD flags, const SYSTEMTIME& time, const char* picture) {
  char buffer[64];
  const std::int32_t written =
      logging::GetTimeFormatWithMilliseconds(locale, flags, &time, picture, buffer, sizeof buffer);
  return written > 0 ? std::string(buffer, written - 1) : "<failed>";
}

void SetInternationalValue(const wchar_t* name, const std::wstring& text) {
  testsupport::PresetRegistryValue(
      std::wstring(L"HKEY_CURRENT_USER\\Control Panel\\International\\") + name, text);
}

}  // namespace

TEST(TimeFormat, LocalePictures) {
  {
    logging::test::ScopedTestEnvironment english("en-US");
    // Hour 0 reads 12 on the 12-hour clock.
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(0, 5, 7, 45), nullptr), "12:05:07.045 AM");
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(14, 5, 7, 45), nullptr), "2:05:07.045 PM");
    // Only the marker goes; the space that stood before it stays.
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, TIME_NOTIMEMARKER, At(14, 5, 7, 45), nullptr),
              "2:05:07.045 ");
    // Without seconds there are no milliseconds to add.
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, TIME_NOSECONDS, At(0, 5, 7, 45), nullptr), "12:05 AM");
    // The caller's picture replaces the 12-hour one of the locale: HH pads the hour to two digits,
    // and H leaves it as it is.
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(9, 5, 7, 45), "HH:mm:ss"), "09:05:07.045");
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(9, 5, 7, 45), "H:mm:ss"), "9:05:07.045");
  }
  logging::test::ScopedTestEnvironment german("de-DE");
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(9, 5, 7, 45), nullptr), "09:05:07.045");
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, At(9, 5, 7, 45), nullptr),
            "09:05:07.045");
}

TEST(TimeFormat, MarkersComeFromTheUsersRegionalSettings) {
  logging::test::ScopedTestEnvironment environment("en-US");
  SetInternationalValue(L"s1159", L"vorm.");
  SetInternationalValue(L"s2359", L"nachm.");
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(14, 5, 7, 45), "h:mm:ss tt"), "2:05:07.045 nachm.");

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_WRITE, &key),
            ERROR_SUCCESS);
  // The afternoon marker is still "nachm." after this, so the PM expected below shows that one
  // remaining marker is not used alone.
  RegDeleteValueW(key, L"s1159");
  RegCloseKey(key);
  // One marker missing: both fall back to AM and PM.
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, At(14, 5, 7, 45), "h:mm:ss tt"), "2:05:07.045 PM");
}

#if defined(GLIMRA_TEST_SEAMS)
TEST(TimeFormat, MarkersAreReadAgainOnlyAfterTheHiveChanged) {
  logging::test::ScopedTestEnvironment environment("en-US");
  const SYSTEMTIME time = At(14, 5, 7, 45);
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, time, nullptr), "2:05:07.045 PM");
  // Taken after the first call, which may itself have read the markers; from here on only further
  // reads count.
  const std::uint64_t reads = platform::FaultSeamHits(platform::FaultSeam::kTimeMarkerRead);
  for (int record = 0; record < 3; ++record) {
    EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, time, nullptr), "2:05:07.045 PM");
  }
  EXPECT_EQ(platform::FaultSeamHits(platform::FaultSeam::kTimeMarkerRead), reads);

  SetInternationalValue(L"s2359", L"nachm.");
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, time, nullptr), "2:05:07.045 nachm.");
  EXPECT_EQ(Format(LOCALE_USER_DEFAULT, 0, time, nullptr), "2:05:07.045 nachm.");
  // Two calls after the change cost one read between them: the first fetches the new marker and
  // the second reuses it.
  EXPECT_EQ(platform::FaultSeamHits(platform::FaultSeam::kTimeMarkerRead), reads + 1);
}
#endif

TEST(TimeFormat, HostilePictureIsBoundedByTheCallersCapacity) {
  logging::test::ScopedTestEnvironment environment("en-US");
  const SYSTEMTIME time = At(13, 0, 7, 45);
  char buffer[24];
  // "s" grows to six characters, five times the work room of its picture.
  EXPECT_EQ(
      logging::GetTimeFormatWithMilliseconds(LOCALE_USER_DEFAULT, 0, &time, "s s s s", nullptr, 0),
      24);
  // Four times "7.045" is 20 characters, and three spaces and the NUL make 24, so a capacity of 23
  // is one too few.
  EXPECT_EQ(
      logging::GetTimeFormatWithMilliseconds(LOCALE_USER_DEFAULT, 0, &time, "s s s s", buffer, 23),
      0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(
      logging::GetTimeFormatWithMilliseconds(LOCALE_USER_DEFAULT, 0, &time, "s s s s", buffer, 24),
      24);
  EXPECT_STREQ(buffer, "7.045 7.045 7.045 7.045");

  // The time is 13 o'clock, so "tt" takes this afternoon marker, and its 300 characters cannot fit
  // into the 101 of the buffer.
  SetInternationalValue(L"s2359", std::wstring(300, L'P'));
  char small[101];
  EXPECT_EQ(logging::GetTimeFormatWithMilliseconds(LOCALE_USER_DEFAULT, 0, &time, "tt", small,
                                                   sizeof small),
            0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(TimeFormat, CapacityZeroAsksForTheLengthOfTheTimeText) {
  using namespace logging;
  const std::uint32_t layouts[] = {0,
                                   kHideDate,
                                   kHideTime,
                                   kLowResolution,
                                   kUseUnixFormat,
                                   kUseUnixFormat | kHighResolution,
                                   kUseUnixFormat | kHideDate};
  for (const char* locale : {"en-US", "de-DE"}) {
    logging::test::ScopedTestEnvironment environment(locale);
    for (const std::uint32_t layout : layouts) {
      const std::uint32_t timeFlags = TimeFlagsFromLayout(layout);
      char buffer[101];
      TimeTextRecord written{sizeof buffer, 0, buffer, nullptr};
      const std::uint32_t length = GetCurrentTimeText(&written, timeFlags);
      ASSERT_GT(length, 0u) << locale << " " << layout;
      // No buffer and capacity 0: the call must return the length and also store it in the record.
      // The virtual clock stands still, so both calls describe the same time.
      TimeTextRecord query{0, 0, nullptr, nullptr};
      EXPECT_EQ(GetCurrentTimeText(&query, timeFlags), length) << locale << " " << buffer;
      EXPECT_EQ(query.length, length);
    }
  }
}
