#include "files/ExistingCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "text/CaseFold.h"
#include "text/WideStrings.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool SameHostNameIgnoringCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
  }
  const std::optional<std::wstring> wideA = Utf8ToWide(a);
  const std::optional<std::wstring> wideB = Utf8ToWide(b);
  return wideA && wideB && SameNameIgnoringCase(*wideA, *wideB);
}

// The entry of the folder whose name differs from `name` only in case, the
// first in byte order when there are several; nullopt when there is none.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()),
                                              ::closedir);
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view entryName = entry->d_name;
    if (SameHostNameIgnoringCase(entryName, name) && (!found || entryName < *found)) {
      found = std::string(entryName);
    }
  }
  return found;
}

std::string Joined(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : folder + '/' + std::string(name);
}

}  // namespace

std::string WithExistingCase(std::string path, std::size_t anchorLength) {
  if (anchorLength >= path.size() || Exists(path)) return path;

  std::vector<std::string_view> names;
  const std::string_view below = std::string_view(path).substr(anchorLength);
  for (std::size_t start = 0; start <= below.size();) {
    const std::size_t end = std::min(below.find('/', start), below.size());
    if (end > start) names.push_back(below.substr(start, end - start));
    start = end + 1;
  }
  if (names.empty()) return path;
  // The longest leading part that exists as it is; the names after it are
  // looked up one folder at a time.
  std::string folder = path.substr(0, anchorLength);
  std::vector<std::string> prefixes{folder};
  for (std::string_view name : names) prefixes.push_back(Joined(prefixes.back(), name));
  std::size_t known = names.size() - 1;
  while (known > 0 && !Exists(prefixes[known])) --known;
  folder = prefixes[known];

  bool renamed = false;
  for (std::size_t i = known; i < names.size(); ++i) {
    const std::optional<std::string> existing =
        Exists(Joined(folder, names[i])) ? std::optional<std::string>(names[i])
                                         : FindIgnoringCase(folder, names[i]);
    if (!existing) {
      // A new entry: it and everything below it keep the case given.
      for (std::size_t j = i; j < names.size(); ++j) folder = Joined(folder, names[j]);
      break;
    }
    renamed = renamed || *existing != names[i];
    folder = Joined(folder, *existing);
  }
  return renamed ? folder : path;
}

}  // namespace platform
