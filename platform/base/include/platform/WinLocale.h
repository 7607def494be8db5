// Locale information and date and time formatting over two fixed locale
// tables, German (0x0407) and English (0x0409); the user's and the system's
// locale are chosen by GLIMRA_PLATFORM_LOCALE (platform/Environment.h).
// Narrow text is UTF-8.
#pragma once

#include "platform/WinTime.h"
#include "platform/WinTypes.h"

using LCID = DWORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;

inline constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
inline constexpr LCTYPE LOCALE_SDATE = 0x001D;
inline constexpr LCTYPE LOCALE_STIME = 0x001E;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;
inline constexpr LCTYPE LOCALE_S1159 = 0x0028;
inline constexpr LCTYPE LOCALE_S2359 = 0x0029;
inline constexpr LCTYPE LOCALE_SDAYNAME1 = 0x002A;  // Monday; up to LOCALE_SDAYNAME7, Sunday
inline constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x0031;
inline constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x0038;  // January; up to 0x0043, December
inline constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x0044;
inline constexpr LCTYPE LOCALE_SNAME = 0x005C;
inline constexpr LCTYPE LOCALE_SSHORTTIME = 0x0079;
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;

inline constexpr DWORD DATE_SHORTDATE = 0x00000001;
inline constexpr DWORD DATE_LONGDATE = 0x00000002;

inline constexpr DWORD TIME_NOMINUTESORSECONDS = 0x00000001;
inline constexpr DWORD TIME_NOSECONDS = 0x00000002;
inline constexpr DWORD TIME_NOTIMEMARKER = 0x00000004;
inline constexpr DWORD TIME_FORCE24HOURFORMAT = 0x00000008;

WINBASEAPI LCID GetUserDefaultLCID();
WINBASEAPI LCID GetSystemDefaultLCID();

// The output functions return the characters written including the
// terminator, or with `size` 0 the characters needed; 0 on failure with
// ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_FLAGS or ERROR_INVALID_PARAMETER
// (also for a locale other than the two tables).
WINBASEAPI int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size);

// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy; without a picture the
// locale's short date (or long date with DATE_LONGDATE). A null time is now.
WINBASEAPI int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture,
                              LPSTR buffer, int size);
// Pictures: h hh H HH m mm s ss t tt; without a picture the locale's time
// format. A null time is now. Text in single quotes is copied as it is, in
// both pictures.
WINBASEAPI int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture,
                              LPSTR buffer, int size);
