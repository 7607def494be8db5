// Known folders, in Windows form below drive C of the platform root:
// CSIDL_LOCAL_APPDATA is C:\Users\<user>\AppData\Local, CSIDL_COMMON_APPDATA
// is C:\ProgramData. Like on Windows, the known folders themselves always
// exist; CSIDL_FLAG_CREATE creates the sub-folder asked for.
#pragma once

#include "platform/WinTypes.h"

inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr int CSIDL_FLAG_MASK = 0xFF00;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;
inline constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// `path` receives up to MAX_PATH characters with the terminator. Failures
// return an HRESULT of facility 7 (E_INVALIDARG for an unknown folder) and set
// the thread's last error to its Win32 code.
WINBASEAPI HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
// `subFolder` is relative ("Company\Product"); without CSIDL_FLAG_CREATE a
// missing sub-folder gives HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND).
WINBASEAPI HRESULT SHGetFolderPathAndSubDirW(HWND owner, int folder, HANDLE token, DWORD flags,
                                             LPCWSTR subFolder, LPWSTR path);
