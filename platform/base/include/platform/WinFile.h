// Win32 file functions over POSIX descriptors. Names are UTF-8 in the A forms
// and wide (wchar_t) in the W forms, Windows-form paths translated below the
// platform root (platform/PlatformRoot.h). Failures set the thread's last
// error to the Win32 number that stands for the system's errno.
#pragma once

#include "platform/WinHandle.h"
#include "platform/WinTypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD GENERIC_ALL = 0x10000000;
inline constexpr DWORD DELETE = 0x00010000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

// Creation dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

// Move methods of the file pointer.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Handles are synchronous: an OVERLAPPED only gives the file offset of a
// read or write (after which the file pointer stands behind the bytes
// moved); a write whose two offset words are both 0xFFFFFFFF appends at the
// end of the file as it is at that moment, also when another process has
// extended it. hEvent is not signalled.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;  // the bytes moved
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    LPVOID Pointer;
  };
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// CREATE_ALWAYS and OPEN_ALWAYS leave ERROR_ALREADY_EXISTS as the last error
// when the file was there, ERROR_SUCCESS when they made it. A directory is
// refused with ERROR_ACCESS_DENIED, a missing folder on the way with
// ERROR_PATH_NOT_FOUND. The share mode is honoured between all handles of
// the file, of this process and of others: an open that needs a right that
// an open handle does not share, or that does not share a right an open
// handle uses, fails with ERROR_SHARING_VIOLATION, before CREATE_ALWAYS or
// TRUNCATE_EXISTING empties the file.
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

inline constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
inline constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

// Only the standard error handle exists; its writes go to the process's
// diagnostic sink (platform/DiagnosticSink.h). The others give
// INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER.
WINBASEAPI HANDLE GetStdHandle(DWORD standardHandle);
