// Listing a folder by a name pattern. The pattern's folder part is translated
// like CreateFileW's paths; its last part may hold the wildcards * (any run
// of characters) and ? (one character) and is matched without regard to
// case. "." and ".." are listed first, except in a drive's root folder; the
// other names follow in the order of their upper-cased names.
#pragma once

#include "platform/WinHandle.h"
#include "platform/WinTime.h"
#include "platform/WinTypes.h"

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches,
// ERROR_PATH_NOT_FOUND when the folder does not exist.
WINBASEAPI HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last match.
WINBASEAPI BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
WINBASEAPI BOOL FindClose(HANDLE findFile);
