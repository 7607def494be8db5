// Win32 file functions over POSIX descriptors. Names are UTF-8 in the A forms
// and wide (wchar_t) in the W forms. Failures set the thread's last error to
// the Win32 number that stands for the system's errno.
#pragma once

#include "platform/WinHandle.h"
#include "platform/WinTypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

// Creation dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

// Move methods of the file pointer.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Asynchronous I/O is not offered: the functions below refuse an OVERLAPPED.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// CREATE_ALWAYS and OPEN_ALWAYS leave ERROR_ALREADY_EXISTS as the last error
// when the file was there, ERROR_SUCCESS when they made it. A directory is
// refused with ERROR_ACCESS_DENIED, a missing folder on the way with
// ERROR_PATH_NOT_FOUND.
WINBASEAPI HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                              LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                              DWORD flagsAndAttributes, HANDLE templateFile);
WINBASEAPI HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                              LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                              DWORD flagsAndAttributes, HANDLE templateFile);

// Reads until numberOfBytesToRead bytes or the end of the file; the count
// read is 0 at the end.
WINBASEAPI BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead,
                         LPDWORD numberOfBytesRead, LPOVERLAPPED overlapped);
WINBASEAPI BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite,
                          LPDWORD numberOfBytesWritten, LPOVERLAPPED overlapped);

// With distanceToMoveHigh NULL the distance is the signed 32-bit low part and
// the new position must fit in 32 bits. Success leaves ERROR_SUCCESS as the
// last error, so that a low part of 0xFFFFFFFF can be told from a failure.
WINBASEAPI DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
                                DWORD moveMethod);
WINBASEAPI BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove,
                                 PLARGE_INTEGER newFilePointer, DWORD moveMethod);
// Cuts or extends the file at the current position.
WINBASEAPI BOOL SetEndOfFile(HANDLE file);
// Success leaves ERROR_SUCCESS as the last error, as SetFilePointer does.
WINBASEAPI DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
WINBASEAPI BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
WINBASEAPI BOOL FlushFileBuffers(HANDLE file);
