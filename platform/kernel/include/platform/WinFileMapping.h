// File mappings backed by the paging file, and their views.
//
// A mapping is an object of the shared namespace (platform/WinSynch.h tells
// the naming rules); its pages live in a file of the namespace folder that
// is removed with the object. A view keeps its mapping alive, so a named
// mapping can still be opened while a view of it exists.
#pragma once

#include "platform/KernelApi.h"
#include "platform/WinHandle.h"
#include "platform/WinSecurity.h"
#include "platform/WinTypes.h"

// Protection of a mapping's pages.
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
// Section attributes, combined with the protection. Reserved pages can be
// used at once, as committed ones.
inline constexpr DWORD SEC_RESERVE = 0x04000000;
inline constexpr DWORD SEC_COMMIT = 0x08000000;

// Access to a mapping's handle and to its views.
inline constexpr ACCESS_MASK FILE_MAP_WRITE = 0x0002;
inline constexpr ACCESS_MASK FILE_MAP_READ = 0x0004;
inline constexpr ACCESS_MASK FILE_MAP_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | 0x001F;

// `file` must be INVALID_HANDLE_VALUE (ERROR_NOT_SUPPORTED otherwise); a
// size of 0 gives ERROR_INVALID_PARAMETER. An existing mapping keeps its size.
WINKERNELAPI HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes,
                                       DWORD protection, DWORD maximumSizeHigh,
                                       DWORD maximumSizeLow, LPCWSTR name);
WINKERNELAPI HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);

// `bytes` 0 maps from the offset to the end. A write view needs
// FILE_MAP_WRITE on the handle and read-write pages, a read view
// FILE_MAP_READ (else ERROR_ACCESS_DENIED); an offset that is no multiple of
// the allocation granularity, 65536, gives ERROR_MAPPED_ALIGNMENT, a view past the
// end ERROR_ACCESS_DENIED.
WINKERNELAPI LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh,
                                  DWORD offsetLow, SIZE_T bytes);
// Takes the address MapViewOfFile returned; any other gives
// ERROR_INVALID_ADDRESS.
WINKERNELAPI BOOL UnmapViewOfFile(LPCVOID baseAddress);
