/*
 * Turns a path name into an absolute one by working on its text, without looking up the file it
 * names. The name is split into a root and a rest, the rest is cut into parts with "." and ".."
 * resolved, and root and parts are joined again. A relative name first gets the parts of the
 * current folder below the root "/". The parts are views into the caller's name or the local copy
 * of the current folder, so both must stay unchanged until the join is done.
 */
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "errors/ShortMemory.h"
#include "text/TextResult.h"
#include "platform/WinDirectory.h"
#include "platform/WinError.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A path split into its root, which ".." never removes, and the rest.
struct RootedPath {
  // Ends in a separator, so the first part is joined without one; empty marks a relative name.
  std::wstring root;
  std::wstring_view rest;
  wchar_t separator;
};

// The length of the server and share parts after a UNC path's "\\".
std::size_t ShareEnd(std::wstring_view path) {
  std::size_t end = 2;
  for (int part = 0; part < 2 && end < path.size(); ++part) {
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    // Steps over the separator between server and share only: for "\\srv\share\x" the result is
    // 11, the index of the separator before x.
    if (part == 0 && end < path.size()) ++end;
  }
  return end;
}

// Needs a non-empty path, since path[0] is read unchecked. A separator left at the start of the
// rest yields an empty part, which AddParts drops.
RootedPath SplitRoot(std::wstring_view path) {
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
    return {std::wstring(path.substr(0, 2)) + L'\\', path.substr(2), L'\\'};
  }
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    const std::size_t end = ShareEnd(path);
    std::wstring root(path.substr(0, end));
    for (wchar_t& c : root) c = c == L'/' ? L'\\' : c;
    return {root + L'\\', path.substr(end), L'\\'};
  }
  if (path[0] == L'\\') return {L"\\", path.substr(1), L'\\'};
  if (path[0] == L'/') return {L"/", path.substr(1), L'/'};
  // Relative: below the current folder, which keeps its own root.
  return {L"", path, L'/'};
}

// Applies the parts of `rest` to `parts`: "." and empty parts are dropped,
// ".." takes the last part away.
void AddParts(std::wstring_view rest, std::vector<std::wstring_view>& parts) {
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::wstring_view part = rest.substr(0, end);
    // The last part has no separator behind it to skip; end + 1 would then pass the end of the
    // view.
    rest.remove_prefix(end == rest.size() ? end : end + 1);
    if (part.empty() || part == L".") continue;
    if (part == L"..") {
      // With no part left, ".." has no effect: "C:\..\a" gives "C:\a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
}

}  // namespace

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer,
                       LPWSTR* filePart) try {
  if (filePart != nullptr) *filePart = nullptr;
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring_view path(fileName);
  if (path.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  RootedPath rooted = SplitRoot(path);
  // Holds the text that the parts of a relative name's folder point into.
  std::wstring currentFolder;
  std::vector<std::wstring_view> parts;
  if (rooted.root.empty()) {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return 0;
    currentFolder.assign(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, currentFolder.data());
    // A length of `needed` or more means that the folder's name grew between the two calls.
    if (length == 0 || length >= needed) return 0;
    currentFolder.resize(length);
    rooted.root = L"/";
    AddParts(std::wstring_view(currentFolder).substr(1), parts);
  }
  AddParts(rooted.rest, parts);

  std::wstring full = rooted.root;
  std::size_t lastPart = std::wstring::npos;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) full += rooted.separator;
    lastPart = full.size();
    full += parts[i];
  }
  // A root alone already ends in its separator, so "C:\" gets no second one. "C:\a\" keeps its
  // last separator and has no file part.
  const bool endsInSeparator = IsSeparator(path.back()) && !parts.empty();
  if (endsInSeparator) {
    full += rooted.separator;
    lastPart = std::wstring::npos;
  }
  const DWORD result = platform::CopyTextResult(full, bufferLength, buffer);
  if (result == full.size() && filePart != nullptr && lastPart != std::wstring::npos) {
    *filePart = buffer + lastPart;
  }
  return result;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(DWORD{0});
}
