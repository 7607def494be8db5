// The date-and-time text of a record: the user's regional date and time with
// milliseconds, or a Unix-style text.
#pragma once

#include <cstdint>

#include "platform/WinLocale.h"

namespace logging {

// Time flags, derived from the layout flags (TimeFlagsFromLayout).
inline constexpr std::uint32_t kTimeSystem = 0x1;  // system locale, or UTC in Unix format
inline constexpr std::uint32_t kTimeUnixFormat = 0x2;
inline constexpr std::uint32_t kTimeHideDate = 0x10;
inline constexpr std::uint32_t kTimeHideTime = 0x20;
// Bits 8 to 11: the number of fraction digits of the seconds (taken modulo 7).
inline constexpr int kTimeResolutionShift = 8;

struct TimeTextRecord {
  std::uint32_t capacity;  // of buffer, terminator included
  std::uint32_t length;    // set to the text's length
  char* buffer;
  const char* strftimeFormat;  // Unix format only; null for the stock one
};

// The time flags that a record of these layout flags asks for.
std::uint32_t TimeFlagsFromLayout(std::uint32_t layoutFlags);

// Writes the current time as text into the record and returns its length, 0
// on failure (an empty text). A record of capacity 0 is a size query: nothing
// is written and the result is the length that the text needs. Regional
// format: the locale's short date, a blank and its time with milliseconds.
// Unix format: "%b %d %H:%M:%S" and the fraction digits.
std::uint32_t GetCurrentTimeText(TimeTextRecord* record, std::uint32_t timeFlags);

// GetTimeFormatA with the seconds followed by "." and three digits of
// milliseconds. Returns the characters written including the terminator (with
// capacity 0, the characters needed), or 0 on failure with the last error set.
// Throws std::bad_alloc when memory is short.
std::int32_t GetTimeFormatWithMilliseconds(LCID locale, DWORD flags, const SYSTEMTIME* time,
                                           const char* picture, char* buffer,
                                           std::int32_t capacity);

}  // namespace logging
