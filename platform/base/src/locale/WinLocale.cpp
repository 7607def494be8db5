/*
 * Implements the Win32 locale calls on top of the fixed locale tables and the picture formatter. A
 * call finds the table, checks flags and values, chooses or builds the text, and hands it to one
 * shared copy routine. Results count the terminator, so success is at least 1 even for empty text,
 * and 0 means failure. Checking comes before formatting because the formatter indexes name tables
 * with the values it gets.
 */
#include "platform/WinLocale.h"

#include <cstring>
#include <new>
#include <optional>

#include "locale/DateTimePicture.h"
#include "locale/LocaleTables.h"
#include "errors/ShortMemory.h"
#include "platform/WinError.h"

namespace {

using platform::LocaleTable;

constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE;
constexpr DWORD kTimeFlags =
    TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies the text and its terminator into the caller's buffer; with size 0
// only reports the characters needed.
int CopyOut(std::string_view text, LPSTR buffer, int size) {
  // A null buffer is accepted only with size 0, the query for the length.
  if (size < 0 || (size > 0 && buffer == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const std::size_t needed = text.size() + 1;
  if (size == 0) return static_cast<int>(needed);
  // A buffer that is too small is left untouched: "07.03.2024" has 10 characters and needs a size
  // of 11.
  if (needed > static_cast<std::size_t>(size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(needed);
}

// Returns nullopt for an unknown type, which differs from a known field whose text is empty.
std::optional<std::string_view> LocaleField(const LocaleTable& table, LCTYPE type) {
  switch (type) {
    case LOCALE_ILANGUAGE: return table.languageId;
    case LOCALE_SNAME: return table.name;
    case LOCALE_SDECIMAL: return table.decimal;
    case LOCALE_STHOUSAND: return table.thousand;
    case LOCALE_SDATE: return table.dateSeparator;
    case LOCALE_STIME: return table.timeSeparator;
    case LOCALE_SSHORTDATE: return table.shortDate;
    case LOCALE_SLONGDATE: return table.longDate;
    case LOCALE_STIMEFORMAT: return table.timeFormat;
    case LOCALE_SSHORTTIME: return table.shortTime;
    case LOCALE_S1159: return table.am;
    case LOCALE_S2359: return table.pm;
  }
  // The seven day constants are consecutive and start with Monday, like the table, so the
  // difference is the index. The other name ranges work the same way, with twelve entries for
  // months.
  if (type >= LOCALE_SDAYNAME1 && type < LOCALE_SDAYNAME1 + 7) {
    return table.dayNames[type - LOCALE_SDAYNAME1];
  }
  if (type >= LOCALE_SABBREVDAYNAME1 && type < LOCALE_SABBREVDAYNAME1 + 7) {
    return table.abbreviatedDayNames[type - LOCALE_SABBREVDAYNAME1];
  }
  if (type >= LOCALE_SMONTHNAME1 && type < LOCALE_SMONTHNAME1 + 12) {
    return table.monthNames[type - LOCALE_SMONTHNAME1];
  }
  if (type >= LOCALE_SABBREVMONTHNAME1 && type < LOCALE_SABBREVMONTHNAME1 + 12) {
    return table.abbreviatedMonthNames[type - LOCALE_SABBREVMONTHNAME1];
  }
  return std::nullopt;
}

// 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The range of dates that SYSTEMTIME can hold, as Windows checks it.
bool IsValidDate(const SYSTEMTIME& date) {
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDaysInMonth below.
  if (date.wYear < 1601 || date.wYear > 30827 || date.wMonth < 1 || date.wMonth > 12) return false;
  // The condition counts as 1 when true, so February 2024 gets 28 + 1 = 29 days.
  const int days = kDaysInMonth[date.wMonth - 1] + (date.wMonth == 2 && IsLeapYear(date.wYear));
  return date.wDay >= 1 && date.wDay <= days;
}

bool IsValidTime(const SYSTEMTIME& time) {
  // The fields are unsigned, so upper bounds are enough. A leap second of 60 is refused.
  return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

// The caller's wDayOfWeek is never consulted; the formatter works the weekday out from the date.
SYSTEMTIME GivenOrNow(const SYSTEMTIME* time) {
  if (time != nullptr) return *time;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now;
}

}  // namespace

LCID GetUserDefaultLCID() { return platform::CurrentLocale().id; }

LCID GetSystemDefaultLCID() { return platform::CurrentLocale().id; }

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size) {
  const LocaleTable* table = platform::FindLocale(locale);
  if (table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // The override bit is masked off first because LocaleField compares the type for exact equality.
  const std::optional<std::string_view> text = LocaleField(*table, type & ~LOCALE_NOUSEROVERRIDE);
  if (!text) return Fail(ERROR_INVALID_FLAGS);
  return CopyOut(*text, data, size);
}

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR buffer,
                   int size) try {
  const LocaleTable* table = platform::FindLocale(locale);
  if (table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  flags &= ~LOCALE_NOUSEROVERRIDE;
  // Short and long date exclude each other, and a caller's own picture excludes both. The override
  // bit is already gone here, so it may accompany a picture.
  if ((flags & ~kDateFlags) != 0 || flags == kDateFlags || (picture != nullptr && flags != 0)) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  const SYSTEMTIME value = GivenOrNow(date);
  if (!IsValidDate(value)) return Fail(ERROR_INVALID_PARAMETER);
  // Without a picture or a flag, the short date is used.
  const std::string_view chosen = picture != nullptr            ? std::string_view(picture)
                                  : (flags & DATE_LONGDATE) != 0 ? table->longDate
                                                                 : table->shortDate;
  // The formatted string is a temporary that lives until CopyOut returns, so the view passed on
  // stays valid during the copy.
  return CopyOut(platform::FormatDatePicture(chosen, *table, value), buffer, size);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(0);
}

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR buffer,
                   int size) try {
  const LocaleTable* table = platform::FindLocale(locale);
  if (table == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // Unlike for dates, flags may be combined with a picture, since they drop fields from it or
  // switch its clock. The override bit stays set; the formatter tests only the TIME_* bits.
  if ((flags & ~(kTimeFlags | LOCALE_NOUSEROVERRIDE)) != 0) return Fail(ERROR_INVALID_FLAGS);
  const SYSTEMTIME value = GivenOrNow(time);
  if (!IsValidTime(value)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string_view chosen = picture != nullptr ? std::string_view(picture) : table->timeFormat;
  return CopyOut(platform::FormatTimePicture(chosen, flags, *table, value), buffer, size);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(0);
}
