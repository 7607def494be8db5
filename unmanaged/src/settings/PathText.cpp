/*
 * Takes paths apart into folder and name and puts them together again. Both slashes count as
 * separators, but joining writes a backslash.
 */
#include "unmanaged/settings/PathText.h"

namespace zandrel {

namespace {

constexpr wchar_t kSeparators[] = L"\\/";

}  // namespace

SplitPathResult SplitPath(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  const std::size_t colon = path.find(L':');
  // npos is the largest position, so it must not win the comparison.
  std::size_t split = separator;
  // A colon after the last separator, or without one, ends the folder and stays with it: "C:a.txt"
  // gives "C:" and "a.txt", while "C:\b\a.txt" gives "C:\b" and "a.txt".
  if (colon != std::wstring::npos && (separator == std::wstring::npos || colon > separator)) {
    split = colon;
  }
  if (split == std::wstring::npos) return {std::wstring(), path};
  const std::size_t directoryEnd = path[split] == L':' ? split + 1 : split;
  return {path.substr(0, directoryEnd), path.substr(split + 1)};
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  std::wstring joined = folder;
  if (joined.size() > 1) {
    const std::size_t kept = joined.find_last_not_of(kSeparators);
    // All trailing separators go, so "C:\b\\" and "a" give "C:\b\a".
    joined.erase(kept == std::wstring::npos ? 0 : kept + 1);
  }
  if (joined.empty()) return name;
  joined += L'\\';
  joined += name;
  return joined;
}

}  // namespace zandrel
