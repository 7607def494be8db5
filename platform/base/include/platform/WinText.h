// Conversions between multi-byte text and wide text, and the ordinal
// comparison of wide text.
//
// Both code pages the system uses, CP_ACP (the "ANSI" page) and CP_UTF8, are
// UTF-8 here. WCHAR (wchar_t) holds one code point per unit; the char16_t
// overloads produce and take UTF-16, where the libraries keep their text.
// Counts follow Win32: a source length of -1 converts up to and including the
// terminator, and a destination size of 0 only measures.
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;

WINBASEAPI int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                                   LPWSTR wide, int wideCount);
WINBASEAPI int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount,
                                   LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                                   LPBOOL usedDefaultChar);

WINBASEAPI int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                                   char16_t* wide, int wideCount);
WINBASEAPI int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* wide, int wideCount,
                                   LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                                   LPBOOL usedDefaultChar);

// The results of CompareStringOrdinal.
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// Compares code point by code point; with ignoreCase, both sides are first
// mapped to upper case by the Unicode simple case mapping, independent of the
// locale, as Windows compares account, file and key names. A count of -1
// measures a terminated string. 0 with ERROR_INVALID_PARAMETER for a null
// string or a count below -1.
WINBASEAPI int CompareStringOrdinal(LPCWSTR first, int firstCount, LPCWSTR second, int secondCount,
                                    BOOL ignoreCase);
