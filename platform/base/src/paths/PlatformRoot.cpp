#include "platform/PlatformRoot.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "files/ExistingCase.h"
#include "paths/PlatformRootOfThisThread.h"
#include "text/WideStrings.h"
#include "platform/Environment.h"

namespace platform {

namespace {

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Assigned rather than returned, so that a thread's kept text is reused.
void AssignDefaultRoot(std::string& root) {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    root.assign(home);
    root += "/.glimra-platform";
  } else {
    root.assign("/tmp/glimra-platform-");
    root += std::to_string(getuid());
  }
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) components.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// Appends the components below an anchor folder, resolving "." and "..";
// ".." stops at the anchor, as it stops at a drive's root on Windows.
std::string BelowAnchor(std::string anchor, const std::vector<std::string_view>& components,
                        std::size_t first) {
  std::vector<std::string_view> kept;
  for (std::size_t i = first; i < components.size(); ++i) {
    if (components[i] == ".") continue;
    if (components[i] == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(components[i]);
  }
  for (std::string_view component : kept) {
    anchor += '/';
    anchor += component;
  }
  return anchor;
}

std::string WithSlashes(std::string_view path) {
  std::string host(path);
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

std::string DriveFolder(char letter) {
  std::string folder = PlatformRoot() + '/' + static_cast<char>(letter | 0x20);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// The path of a drive letter's folder with the names below it.
std::string BelowDrive(char letter, std::string_view below) {
  std::string drive = DriveFolder(letter);
  const std::size_t anchor = drive.size();
  return WithExistingCase(BelowAnchor(std::move(drive), SplitComponents(below), 0), anchor);
}

}  // namespace


const std::string& PlatformRootOfThisThread() {
  // Every file and registry access asks for the root (a log record asks
  // once), so the normal form of an absolute setting is kept per thread
  // until the setting changes, and an unchanged setting is compared in place
  // without allocating. A relative one follows the current folder and is
  // resolved every time.
  thread_local std::string cachedSetting;
  thread_local std::string cachedRoot;
  thread_local std::string defaultSetting;
  thread_local std::string relativeRoot;
  const char* configured = std::getenv(kRootVariable);
  std::string_view setting;
  if (configured != nullptr && *configured != '\0') {
    setting = configured;
  } else {
    AssignDefaultRoot(defaultSetting);
    setting = defaultSetting;
  }
  if (!cachedRoot.empty() && setting == cachedSetting) return cachedRoot;

  std::filesystem::path root = setting;
  const bool absolute = root.is_absolute();
  if (!absolute) {
    std::error_code ignored;
    root = std::filesystem::absolute(root, ignored);
  }
  std::string text = root.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  if (!absolute) {
    relativeRoot = std::move(text);
    return relativeRoot;
  }
  cachedSetting.assign(setting);
  cachedRoot = std::move(text);
  return cachedRoot;
}

std::string PlatformRoot() { return PlatformRootOfThisThread(); }

std::optional<std::string> HostPath(std::string_view path) {
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    const std::vector<std::string_view> components = SplitComponents(path.substr(2));
    if (components.size() < 2) return std::nullopt;
    for (std::string_view part : {components[0], components[1]}) {
      if (part == "." || part == "..") return std::nullopt;
    }
    // Server and share names are matched like the names below them.
    const std::string shares = PlatformRoot() + "/unc";
    const std::string share =
        shares + '/' + std::string(components[0]) + '/' + std::string(components[1]);
    return WithExistingCase(BelowAnchor(share, components, 2), shares.size());
  }
  if (!path.empty() && path[0] == '/') return WithSlashes(path);
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return BelowDrive(path[0], path.substr(2));
  }
  if (!path.empty() && path[0] == '\\') return BelowDrive('c', path);
  return WithExistingCase(WithSlashes(path), 0);
}

std::optional<std::string> HostPath(std::wstring_view path) {
  const std::optional<std::string> utf8 = WideToUtf8(path);
  if (!utf8) return std::nullopt;
  return HostPath(std::string_view(*utf8));
}

}  // namespace platform
