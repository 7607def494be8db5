#include "platform/WinVersion.h"

#include <algorithm>
#include <mutex>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"

namespace {

std::mutex versionMutex;
platform::WindowsVersion reported;

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD size = info->dwOSVersionInfoSize;
  if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (platform::FaultSeamHit(platform::FaultSeam::kGetVersionEx)) {
    SetLastError(platform::LastFaultSeamError());
    return FALSE;
  }
  std::lock_guard lock(versionMutex);
  info->dwMajorVersion = reported.major;
  info->dwMinorVersion = reported.minor;
  info->dwBuildNumber = reported.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  const std::size_t length = std::min<std::size_t>(reported.servicePack.size(), 127);
  std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), L'\0');
  std::copy_n(reported.servicePack.begin(), length, info->szCSDVersion);
  if (size == sizeof(OSVERSIONINFOEXW)) {
    auto* extended = static_cast<OSVERSIONINFOEXW*>(info);
    extended->wServicePackMajor = reported.servicePackMajor;
    extended->wServicePackMinor = 0;
    extended->wSuiteMask = 0;
    extended->wProductType = VER_NT_WORKSTATION;
    extended->wReserved = 0;
  }
  return TRUE;
}

namespace platform {

void SetWindowsVersion(const WindowsVersion& version) {
  std::lock_guard lock(versionMutex);
  reported = version;
}

}  // namespace platform
