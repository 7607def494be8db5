// Paths taken apart and put together as text, with "\" or "/" separating
// folders.
#pragma once

#include <string>

namespace zandrel {

struct SplitPathResult {
  std::wstring directory;
  std::wstring fileName;
};

// Splits at the later of the last separator and the first ":". A colon
// stays with the directory ("C:a.dll" is "C:" and "a.dll"), a separator goes
// ("C:\dir\a.dll" is "C:\dir" and "a.dll"). Without either the whole path is
// the file name.
SplitPathResult SplitPath(const std::wstring& path);

// The folder without its trailing separators (a folder of one character
// stays as it is), "\" and the name; the name alone when the folder is then
// empty.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

}  // namespace zandrel
