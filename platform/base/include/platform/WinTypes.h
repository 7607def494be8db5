// Win32 base types as the calling code names them. Wide text inside a process
// is wchar_t (WCHAR); text that crosses a process or is stored is UTF-16LE.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(GLIMRA_PLATFORM_BUILD)
#define WINBASEAPI __attribute__((visibility("default")))
#else
#define WINBASEAPI
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD64 = std::uint64_t;
using WCHAR = wchar_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBOOL = BOOL*;
using LPDWORD = DWORD*;
using HANDLE = void*;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using PLONG = LONG*;
using HRESULT = LONG;
using PSID = void*;
struct HWND__;
using HWND = HWND__*;

inline constexpr DWORD MAX_PATH = 260;

// A 64-bit value that the calling code may also address as two halves.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
