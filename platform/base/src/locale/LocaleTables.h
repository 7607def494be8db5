// The two fixed locale tables and the choice between them.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/WinLocale.h"

namespace platform {

struct LocaleTable {
  LCID id;
  std::string_view name;          // LOCALE_SNAME
  std::string_view languageId;    // LOCALE_ILANGUAGE, four hexadecimal digits
  std::string_view shortDate;
  std::string_view longDate;
  std::string_view timeFormat;
  std::string_view shortTime;
  std::string_view am;
  std::string_view pm;
  std::string_view dateSeparator;
  std::string_view timeSeparator;
  std::string_view decimal;
  std::string_view thousand;
  std::string_view dayNames[7];  // Monday first, as the LOCALE_SDAYNAMEn numbers go
  std::string_view abbreviatedDayNames[7];
  std::string_view monthNames[12];
  std::string_view abbreviatedMonthNames[12];
};

// The table chosen by GLIMRA_PLATFORM_LOCALE.
const LocaleTable& CurrentLocale();

// The table of a locale id (the defaults and neutral mean the current one);
// nullptr for any other locale.
const LocaleTable* FindLocale(LCID locale);

// The user's regional values as the registry key
// HKEY_CURRENT_USER\Control Panel\International holds them (name, text).
std::vector<std::pair<std::string_view, std::string_view>> RegionalValues(const LocaleTable& table);

}  // namespace platform
