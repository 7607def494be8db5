// The Windows version the program runs on: 6.1 (build 7601, Service Pack 1)
// unless the environment (platform/Environment.h) or a test sets another.
#pragma once

#include <string>

#include "platform/WinTypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
inline constexpr BYTE VER_NT_WORKSTATION = 1;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

struct OSVERSIONINFOEXW : OSVERSIONINFOW {
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};

// dwOSVersionInfoSize must be the size of one of the two records
// (ERROR_INSUFFICIENT_BUFFER otherwise).
WINBASEAPI BOOL GetVersionExW(LPOSVERSIONINFOW info);

namespace platform {

struct WindowsVersion {
  DWORD major = 6;
  DWORD minor = 1;
  DWORD build = 7601;
  WORD servicePackMajor = 1;
  std::wstring servicePack = L"Service Pack 1";  // at most 127 characters

  bool operator==(const WindowsVersion&) const = default;
};

// Sets what GetVersionExW reports, over the environment's choice, until
// ResetWindowsVersion gives the choice back to the environment.
WINBASEAPI void SetWindowsVersion(const WindowsVersion& version);
WINBASEAPI void ResetWindowsVersion();

}  // namespace platform
