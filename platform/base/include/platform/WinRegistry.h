// The registry: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_USERS, each a
// hive file under the platform root, shared by all processes that use the
// root. Key and value names compare without regard to case; "\" separates
// key names in a path. Results are Win32 error numbers: ERROR_FILE_NOT_FOUND
// for a missing key or value, ERROR_MORE_DATA for a buffer that is too small
// (with the size needed), ERROR_ACCESS_DENIED for an operation the handle was
// not opened for, ERROR_KEY_DELETED for a handle whose key is gone,
// ERROR_BADDB for a damaged hive, ERROR_INVALID_PARAMETER for a key or value
// name holding a lone surrogate or a value past U+10FFFF (the hives store
// names as UTF-16, which has no form for either).
//
// Text values travel as WCHAR (wchar_t) in these functions and their sizes
// count bytes of WCHARs; the hives store them as UTF-16LE. A text value's
// size must be a whole number of WCHARs.
#pragma once

#include <cstdint>

#include "platform/WinHandle.h"
#include "platform/WinTime.h"
#include "platform/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// The predefined keys, sign-extended like every 32-bit handle value.
#define GLIMRA_PREDEFINED_KEY(value) \
  (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(value)))))
#define HKEY_CLASSES_ROOT GLIMRA_PREDEFINED_KEY(0x80000000)
#define HKEY_CURRENT_USER GLIMRA_PREDEFINED_KEY(0x80000001)
#define HKEY_LOCAL_MACHINE GLIMRA_PREDEFINED_KEY(0x80000002)
#define HKEY_USERS GLIMRA_PREDEFINED_KEY(0x80000003)
#define HKEY_CURRENT_CONFIG GLIMRA_PREDEFINED_KEY(0x80000005)

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0000;
inline constexpr DWORD REG_OPTION_VOLATILE = 0x0001;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// HKEY_CLASSES_ROOT and HKEY_CURRENT_CONFIG have no hive here and give
// ERROR_INVALID_HANDLE. Security attributes and volatile keys are not
// modelled: every key is kept.
WINBASEAPI LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                   DWORD options, REGSAM access,
                                   const LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result,
                                   LPDWORD disposition);
WINBASEAPI LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                 PHKEY result);
WINBASEAPI LSTATUS RegCloseKey(HKEY key);

WINBASEAPI LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                    LPBYTE data, LPDWORD dataSize);
WINBASEAPI LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                                  const BYTE* data, DWORD dataSize);
WINBASEAPI LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes the named sub-key, which must have no sub-keys of its own
// (ERROR_ACCESS_DENIED otherwise).
WINBASEAPI LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// Sub-keys in the order of their upper-cased names; values in the order they
// were first set. A name buffer that is too small gives ERROR_MORE_DATA.
WINBASEAPI LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength,
                                 LPDWORD reserved, LPWSTR keyClass, LPDWORD classLength,
                                 PFILETIME lastWriteTime);
WINBASEAPI LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                                 LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

namespace platform {

// A number that changes whenever the hive of a root key (HKEY_LOCAL_MACHINE,
// HKEY_CURRENT_USER or HKEY_USERS) is changed through these functions, by
// this process or another, and when a read in this process finds the hive
// file changed otherwise: values read from the hive stay current while it is
// the same. While it is the same it costs no system call. 0 for any other
// key and while the hive cannot be read.
WINBASEAPI std::uint64_t RegistryHiveVersion(HKEY root);

}  // namespace platform
