// FormatMessageW over the system's message table: the texts of the Win32 error
// numbers and COM results the system reports, each ending in CR LF.
#pragma once

#include <cstdarg>

#include "platform/WinTypes.h"

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
inline constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
inline constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;
inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

// Supported: FORMAT_MESSAGE_FROM_SYSTEM, optionally with
// FORMAT_MESSAGE_IGNORE_INSERTS (a text with inserts needs it), into the
// caller's buffer of `size` characters. Returns the number of characters
// written without the terminator; 0 with ERROR_MR_MID_NOT_FOUND for an
// unknown code, ERROR_INSUFFICIENT_BUFFER when the text and its terminator do
// not fit, ERROR_RESOURCE_LANG_NOT_FOUND for a language other than neutral or
// English, and ERROR_INVALID_PARAMETER for anything else.
WINBASEAPI DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                LPWSTR buffer, DWORD size, va_list* arguments);
