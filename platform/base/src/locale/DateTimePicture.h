// Formatting of dates and times by Win32 picture strings.
#pragma once

#include <string>
#include <string_view>

#include "locale/LocaleTables.h"
#include "platform/WinTime.h"

namespace platform {

// Fields d, M and y. The day of the week is computed from the date.
std::string FormatDatePicture(std::string_view picture, const LocaleTable& locale,
                              const SYSTEMTIME& date);

// Fields h, H, m, s and t, with the TIME_* flags of GetTimeFormatA: a field
// left out takes the separator before it along.
std::string FormatTimePicture(std::string_view picture, DWORD flags, const LocaleTable& locale,
                              const SYSTEMTIME& time);

// 0 = Sunday, for a valid Gregorian date.
int DayOfWeek(int year, int month, int day);

}  // namespace platform
