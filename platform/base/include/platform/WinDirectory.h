// The process's current folder and the full form of a path name.
//
// Both text results follow the Win32 buffer rule: when the text and its
// terminator fit into `bufferLength` characters, it is copied and its length
// without terminator returned; otherwise nothing is written and the result
// is the length the buffer needs, terminator included. 0 means failure, with
// the thread's last error set.
#pragma once

#include "platform/WinTypes.h"

// The current folder as a host path. A folder that was removed gives
// ERROR_FILE_NOT_FOUND, one whose path can no longer be read
// ERROR_PATH_NOT_FOUND or the error errno maps to.
WINBASEAPI DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
// The path is translated as CreateFileW's are (platform/PlatformRoot.h). A
// missing folder gives ERROR_FILE_NOT_FOUND, a missing parent folder
// ERROR_PATH_NOT_FOUND.
WINBASEAPI BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// The absolute form of `fileName`, made by text alone: nothing is looked up
// on disk. A relative name is put below the current folder; "." and empty
// parts are dropped and ".." removes the part before it, never the root
// ("/", "C:\" or "\\server\share"). Paths rooted in Windows form keep `\`
// separators, host paths `/`; a trailing separator is kept. *filePart, when
// filePart is not null, points at the last part in the buffer, or is null
// when the path ends in a separator. Null gives ERROR_INVALID_PARAMETER, an
// empty name ERROR_INVALID_NAME.
WINBASEAPI DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer,
                                  LPWSTR* filePart);
