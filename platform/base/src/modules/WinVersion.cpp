#include "platform/WinVersion.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/Environment.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"

namespace {

std::mutex versionMutex;
// Set by a test; otherwise the environment decides, so that a child process
// can run as another Windows than its parent. Never destroyed: a module
// set up or ended while the process's statics go asks for the version.
std::optional<platform::WindowsVersion>& ChosenVersion() {
  static auto* const chosen = new std::optional<platform::WindowsVersion>;
  return *chosen;
}

// A decimal number of one to five digits and nothing else.
std::optional<DWORD> VersionNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  DWORD value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// "major.minor" or "major.minor.build", without a service pack; nothing for
// any other text.
std::optional<platform::WindowsVersion> VersionFromText(std::string_view text) {
  DWORD parts[3] = {};
  std::size_t count = 0;
  for (;;) {
    const std::size_t dot = text.find('.');
    const std::optional<DWORD> number = VersionNumber(text.substr(0, dot));
    if (!number || count == 3) return std::nullopt;
    parts[count++] = *number;
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (count < 2) return std::nullopt;
  return platform::WindowsVersion{parts[0], parts[1], parts[2], 0, L""};
}

platform::WindowsVersion ReportedVersion() {
  if (const std::optional<platform::WindowsVersion>& chosen = ChosenVersion()) return *chosen;
  const char* configured = std::getenv(platform::kWindowsVersionVariable);
  if (configured == nullptr) return {};
  return VersionFromText(configured).value_or(platform::WindowsVersion{});
}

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
  const platform::WindowsVersion reported = ReportedVersion();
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
  ChosenVersion() = version;
}

void ResetWindowsVersion() {
  std::lock_guard lock(versionMutex);
  ChosenVersion().reset();
}

}  // namespace platform
