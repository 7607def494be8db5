// Files and folders by name: moving, copying, deleting, folders, attributes.
// Paths are translated like CreateFileW's (platform/WinFile.h), and the share
// modes of open handles apply: a file held without FILE_SHARE_DELETE cannot
// be moved or deleted (ERROR_SHARING_VIOLATION) nor replaced
// (ERROR_ACCESS_DENIED).
#pragma once

#include "platform/WinFile.h"
#include "platform/WinHandle.h"
#include "platform/WinTypes.h"

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Without MOVEFILE_REPLACE_EXISTING an existing target gives
// ERROR_ALREADY_EXISTS; across file systems a file is copied and the source
// deleted when MOVEFILE_COPY_ALLOWED is given (ERROR_NOT_SAME_DEVICE
// otherwise); with MOVEFILE_WRITE_THROUGH the call returns once the moved
// file and its folder are on disk. Other flags give ERROR_INVALID_PARAMETER.
WINBASEAPI BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
WINBASEAPI BOOL DeleteFileW(LPCWSTR fileName);
// The copy needs the source readable with FILE_SHARE_READ and the target
// writable without sharing; with failIfExists an existing target gives
// ERROR_FILE_EXISTS. A copy that fails on the way is removed.
WINBASEAPI BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
// A missing parent folder gives ERROR_PATH_NOT_FOUND, an existing name
// ERROR_ALREADY_EXISTS.
WINBASEAPI BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_ARCHIVE for files,
// with FILE_ATTRIBUTE_READONLY when the owner may not write;
// INVALID_FILE_ATTRIBUTES with the error when there is no such name.
WINBASEAPI DWORD GetFileAttributesW(LPCWSTR fileName);
// TRUE when a file or folder of that name exists.
WINBASEAPI BOOL PathFileExistsW(LPCWSTR path);
