/*
 * Checks the expansion of a time picture by itself, with the markers passed in rather than read
 * from the regional settings. The environment header is used only for At, so no platform set-up is
 * needed.
 */
#include <gtest/gtest.h>

#include "logging/LoggingTestEnvironment.h"
#include "time/TimePicture.h"

using logging::test::At;

// Milliseconds follow the seconds field, so a picture without "s" shows none. Hours 0 and 12 both
// read 12, a single "t" gives the marker's first letter, and a run of three H pads to two digits.
// Quotes do not protect a letter: 'h' becomes '3' with its quotes kept.
TEST(TimePicture, Pictures) {
  const logging::TimeMarkers markers{"AM", "PM"};
  struct Case {
    const char* picture;
    SYSTEMTIME time;
    const char* expected;
  } const cases[] = {
      {"h:mm:ss tt", At(0, 5, 7, 45), "12:05:07.045 AM"},
      {"h:mm:ss tt", At(12, 5, 7, 45), "12:05:07.045 PM"},
      {"h:mm:ss tt", At(23, 59, 59, 999), "11:59:59.999 PM"},
      {"hh:mm:ss t", At(9, 5, 7, 45), "09:05:07.045 A"},
      {"HH:mm:ss", At(9, 5, 7, 45), "09:05:07.045"},
      {"H:mm:ss", At(9, 5, 7, 45), "9:05:07.045"},
      {"H:m:s", At(14, 3, 7, 5), "14:3:7.005"},
      {"Hm", At(14, 3, 7, 5), "3"},  // a field run cut short by another letter is dropped
      {"HHH.", At(1, 0, 0, 0), "01."},
      {"'h' o'clock", At(15, 0, 0, 0), "'3' o'clock"},
      {"", At(15, 0, 0, 0), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logging::ExpandTimePicture(c.picture, c.time, markers, true), c.expected)
        << c.picture;
  }
}

TEST(TimePicture, MarkersAndHiddenMarker) {
  const logging::TimeMarkers markers{"vorm.", "nachm."};
  EXPECT_EQ(logging::ExpandTimePicture("h tt", At(13, 0, 0, 0), markers, true), "1 nachm.");
  // The last argument hides the marker, but the space before it remains.
  EXPECT_EQ(logging::ExpandTimePicture("h tt", At(13, 0, 0, 0), markers, false), "1 ");
}

TEST(TimePicture, PictureThatGrowsManyTimesItsLength) {
  // Every "s" becomes six characters and every "tt" the whole marker.
  const std::string markerLong(200, 'P');
  const logging::TimeMarkers markers{"AM", markerLong};
  EXPECT_EQ(logging::ExpandTimePicture("s s s s", At(13, 0, 7, 45), markers, true),
            "7.045 7.045 7.045 7.045");
  EXPECT_EQ(logging::ExpandTimePicture("tt tt", At(13, 0, 0, 0), markers, true),
            markerLong + " " + markerLong);
}
