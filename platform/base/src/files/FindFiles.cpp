/*
 * Implements the Win32 search for files by wildcard. FindFirstFileW splits the name into folder
 * and pattern, reads the whole folder at once, and keeps a sorted list of the described matches in
 * a FindObject behind the handle. FindNextFileW only steps through that list, so entries made or
 * deleted after the first call do not change a running search. FindClose gives the handle back.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "text/CaseFold.h"
#include "files/FileTimes.h"
#include "paths/HostPaths.h"
#include "errors/ShortMemory.h"
#include "text/WideStrings.h"
#include "platform/FailCall.h"
#include "platform/HandleTable.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinFind.h"

namespace {

using platform::FailCall;
using platform::FoldCase;

// The matches of one search, handed out one by one.
class FindObject final : public platform::KernelObject {
 public:
  explicit FindObject(std::vector<WIN32_FIND_DATAW> matches) : matches_(std::move(matches)) {}

  // The lock lets several threads share one search without getting the same entry twice. At the
  // end next_ stays put, so further calls keep returning false.
  bool Next(WIN32_FIND_DATAW& out) {
    std::lock_guard lock(mutex_);
    if (next_ == matches_.size()) return false;
    out = matches_[next_++];
    return true;
  }

  // The folder was already closed when the search began, so there is nothing to release that could
  // fail.
  bool Close() override { return true; }

 private:
  std::mutex mutex_;
  std::vector<WIN32_FIND_DATAW> matches_;
  std::size_t next_ = 0;
};

// Wildcard match without regard to case: on a mismatch after a *, the *
// takes one more character and the rest is tried again.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  if (pattern == L"*.*") pattern = L"*";  // as on Windows, also names without a dot
  // starAt is the last * seen, and resumeAt is where in the name the text after it is being tried.
  // Pattern *ab on aab: a fits, b fails against the second a, so resumeAt becomes 1 and ab is
  // tried from there, which fits. Going back to the last * alone is enough, since an earlier one
  // could gain nothing by taking more.
  std::size_t p = 0, n = 0, starAt = std::wstring_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::wstring_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  // Stars left over match nothing, so a* finds a; other pattern characters left over mean the name
  // was too short.
  return p == pattern.size();
}

// True for the platform root, a slash and exactly one more character: with root /r, the folder
// /r/c is one and /r/c/logs is not. Windows lists no . and .. in the root of a drive.
bool IsDriveRoot(const std::string& folder) {
  const std::string root = platform::PlatformRoot() + '/';
  return folder.size() == root.size() + 1 && folder.starts_with(root);
}

std::optional<WIN32_FIND_DATAW> Describe(const std::string& folder, const std::wstring& name,
                                         const std::string& hostName) {
  // cFileName holds MAX_PATH characters including the final zero, so a name of 259 still fits. A
  // longer one is left out of the search rather than cut to a name that does not exist.
  if (name.size() >= MAX_PATH) return std::nullopt;
  const std::string path = folder + '/' + hostName;
  struct stat status {};
  // stat describes what a link points to; lstat steps in for a link whose target is gone. If both
  // fail, as when the entry was deleted since it was read, it is skipped.
  if (::stat(path.c_str(), &status) != 0 && ::lstat(path.c_str(), &status) != 0) return std::nullopt;
  WIN32_FIND_DATAW data{};
  data.dwFileAttributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((status.st_mode & S_IWUSR) == 0) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  data.ftLastWriteTime = platform::FileTimeFromUnix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
  data.ftLastAccessTime = platform::FileTimeFromUnix(status.st_atim.tv_sec, status.st_atim.tv_nsec);
  data.ftCreationTime = data.ftLastWriteTime;  // the host keeps no creation time everywhere
  if (!S_ISDIR(status.st_mode)) {
    const auto size = static_cast<std::uint64_t>(status.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
  }
  // No terminator is written, because data was zeroed and the length check left room for one.
  std::copy(name.begin(), name.end(), data.cFileName);
  return data;
}

// readdir promises no order, so the list gets one here: the dot entries first, then names without
// regard to case. Names that differ only in case count as equal and may come in either order.
bool ListedBefore(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
  const std::wstring_view x = a.cFileName, y = b.cFileName;
  const bool xDots = x == L"." || x == L"..", yDots = y == L"." || y == L"..";
  if (xDots != yDots) return xDots;
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [](wchar_t c, wchar_t d) { return FoldCase(c) < FoldCase(d); });
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) try {
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::wstring_view text(fileName);
  const std::size_t separator = text.find_last_of(L"\\/");
  // C:\logs\*.txt gives the folder C:\logs and the pattern *.txt; without a separator the whole
  // text is the pattern, searched in the current folder.
  const std::wstring_view pattern = separator == std::wstring_view::npos ? text : text.substr(separator + 1);
  std::wstring folderPart(separator == std::wstring_view::npos ? L"." : text.substr(0, separator));
  if (folderPart.empty()) folderPart = text.substr(0, 1);  // a pattern in the current drive's root
  const std::optional<std::string> folder = platform::TranslatePath(folderPart.c_str());
  if (!folder) return INVALID_HANDLE_VALUE;

  // The deleter closes the folder on every way out, also when an exception is thrown.
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder->c_str()), ::closedir);
  if (listing == nullptr) {
    // A missing folder is a different error from a folder without matches, which gives
    // ERROR_FILE_NOT_FOUND below.
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  const bool listsDots = !IsDriveRoot(*folder);
  std::vector<WIN32_FIND_DATAW> matches;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string hostName = entry->d_name;
    if ((hostName == "." || hostName == "..") && !listsDots) continue;
    const std::optional<std::wstring> name = platform::Utf8ToWide(hostName);
    // Names that cannot be converted to wide characters are passed over. A path that ends in a
    // separator has an empty pattern and finds nothing.
    if (!name || pattern.empty() || !Matches(pattern, *name)) continue;
    if (std::optional<WIN32_FIND_DATAW> data = Describe(*folder, *name, hostName)) matches.push_back(*data);
  }
  if (matches.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(matches.begin(), matches.end(), ListedBefore);
  auto search = std::make_shared<FindObject>(std::move(matches));
  // Takes the first match, so FindNextFileW goes on with the second. It cannot fail, as the list
  // is not empty.
  search->Next(*findData);
  HANDLE handle = platform::RegisterHandle(std::move(search));
  return handle != nullptr ? handle : INVALID_HANDLE_VALUE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(INVALID_HANDLE_VALUE);
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
  if (findData == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  const auto search = platform::FindHandleOf<FindObject>(findFile);
  if (search == nullptr) return FALSE;
  // Running out of matches is reported as a failure with its own error, which ends the caller's
  // loop.
  return search->Next(*findData) ? TRUE : FailCall(ERROR_NO_MORE_FILES);
}

BOOL FindClose(HANDLE findFile) {
  // The lookup as a FindObject comes first, so CloseHandle is reached only for a handle that
  // belongs to a search.
  if (platform::FindHandleOf<FindObject>(findFile) == nullptr) return FALSE;
  return CloseHandle(findFile);
}
