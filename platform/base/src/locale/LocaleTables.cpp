/*
 * Holds the German and English locale data as constants and picks one by locale id or by an
 * environment variable. The tables and their string literals last for the whole program, so the
 * references, pointers and views handed out stay valid. The variable is read on each request for
 * the current locale, not remembered.
 */
#include "locale/LocaleTables.h"

#include <cstdlib>

#include "platform/Environment.h"

namespace platform {

namespace {

// Values are matched to the members of LocaleTable by position, so a new member needs its value at
// the same place in both tables. Names are UTF-8, with "\xC3\xA4" for the a umlaut.
constexpr LocaleTable kGerman = {
    0x0407, "de-DE", "0407", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "HH:mm", "", "",
    ".", ":", ",", ".",
    {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"},
    {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
    {"Januar", "Februar", "M\xC3\xA4rz", "April", "Mai", "Juni", "Juli", "August", "September",
     "Oktober", "November", "Dezember"},
    {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
};

constexpr LocaleTable kEnglish = {
    0x0409, "en-US", "0409", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt", "h:mm tt", "AM", "PM",
    "/", ":", ".", ",",
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
};

}  // namespace

const LocaleTable& CurrentLocale() {
  const char* choice = std::getenv(kLocaleVariable);
  // A case-sensitive prefix test: "de" and "de-DE" choose German, while "DE" or an unset variable
  // gives English.
  if (choice != nullptr && std::string_view(choice).starts_with("de")) return kGerman;
  return kEnglish;
}

const LocaleTable* FindLocale(LCID locale) {
  switch (locale) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT: return &CurrentLocale();
    // The ids serve as case labels, so they must be compile-time constants and differ from each
    // other.
    case kGerman.id: return &kGerman;
    case kEnglish.id: return &kEnglish;
    default: return nullptr;
  }
}

std::vector<std::pair<std::string_view, std::string_view>> RegionalValues(const LocaleTable& table) {
  return {
      {"LocaleName", table.name},   {"sShortDate", table.shortDate},
      {"sLongDate", table.longDate}, {"sTimeFormat", table.timeFormat},
      {"sShortTime", table.shortTime}, {"s1159", table.am},
      {"s2359", table.pm},          {"sDate", table.dateSeparator},
      {"sTime", table.timeSeparator}, {"sDecimal", table.decimal},
      {"sThousand", table.thousand},
  };
}

}  // namespace platform
