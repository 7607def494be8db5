// The shell's string functions that the logon module uses for the
// credentials it keeps between calls.
#pragma once

#include "platform/WinTypes.h"

// Copies `text` into a block of local memory that the caller frees with
// LocalFree; NULL (with ERROR_NOT_ENOUGH_MEMORY) when the block cannot be
// had, and NULL for a NULL text.
WINBASEAPI LPWSTR StrDupW(LPCWSTR text);
// Compares code point by code point, with regard to case: negative, zero or
// positive as `first` sorts before, with or after `second`. A NULL text
// sorts before every text and equals another NULL, so that a missing name
// never matches a real one.
WINBASEAPI int StrCmpW(LPCWSTR first, LPCWSTR second);
