#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileOpen.h"
#include "paths/HostPaths.h"
#include "files/ShareModes.h"
#include "errors/ShortMemory.h"
#include "text/WideStrings.h"
#include "platform/FailCall.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinFileSystem.h"

namespace {

using platform::FailCall;
using platform::PathError;
using platform::TranslatePath;

constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
constexpr std::size_t kCopyChunk = 1 << 16;
constexpr std::uint64_t kWholeFile = UINT64_MAX;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Forces a file and the folder entry that names it to disk.
bool SyncToDisk(const std::string& path) {
  for (const std::string& name : {path, FolderOf(path)}) {
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!synced) return false;
  }
  return true;
}

// Copies through handles, so that the share modes of both files apply: the
// whole file, or its first `limit` bytes. A copy that fails on the way is
// removed; the last error tells why.
bool CopyHostFile(const std::string& from, const std::string& to, bool failIfExists,
                  std::uint64_t limit = kWholeFile) {
  HANDLE source = platform::OpenHostFile(from, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (source == INVALID_HANDLE_VALUE) return false;
  HANDLE target = platform::OpenHostFile(to, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS);
  if (target == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    CloseHandle(source);
    return FailCall(error);
  }
  std::vector<char> chunk(kCopyChunk);
  bool copied = true;
  for (std::uint64_t left = limit; left != 0;) {
    const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>(chunk.size(), left));
    DWORD got = 0, put = 0;
    if (!ReadFile(source, chunk.data(), wanted, &got, nullptr) ||
        (got != 0 && !WriteFile(target, chunk.data(), got, &put, nullptr))) {
      copied = false;
      break;
    }
    if (got == 0) break;
    left -= got;
  }
  const DWORD error = GetLastError();
  CloseHandle(source);
  CloseHandle(target);
  if (!copied) {
    ::unlink(to.c_str());
    return FailCall(error);
  }
  return true;
}

// rename that keeps an existing target unless asked to replace it.
int Rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return ::rename(from.c_str(), to.c_str());
  const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0 || errno != EINVAL) return result;
  // A file system without RENAME_NOREPLACE: check first, then rename.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// The target of a move that names its own source in another case, as
// `a.txt` to `A.txt` does: both names find the one entry, so the host path of
// the new name is the old one, yet Windows gives the entry the new name's
// case. The entry's folder with the caller's last name; the host path as it
// was for any other move.
std::string WithCallersLastName(const std::string& hostTarget, const std::string& hostSource,
                                LPCWSTR newFileName) {
  if (hostTarget != hostSource) return hostTarget;
  const std::wstring_view given(newFileName);
  const std::wstring_view lastName = given.substr(given.find_last_of(L"\\/") + 1);
  if (lastName.empty() || lastName == L"." || lastName == L"..") return hostTarget;
  const std::optional<std::string> hostName = platform::WideToUtf8(lastName);
  if (!hostName) return hostTarget;
  return hostTarget.substr(0, hostTarget.find_last_of('/') + 1) + *hostName;
}

// A move that broke off part-way, as a copy to another volume does when it
// stops: the destination holds the source's first half, rounded up so that a
// file with content leaves some, and the source stays whole. A part, not an
// empty file, is what a reader has to tell from a whole one.
BOOL BreakOffMove(const std::string& from, const std::string& to, bool replace, off_t size) {
  const std::uint64_t part = (static_cast<std::uint64_t>(size) + 1) / 2;
  if (!CopyHostFile(from, to, !replace, part)) return FALSE;
  return FailCall(platform::LastFaultSeamError());
}

}  // namespace

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) try {
  if ((flags & ~kMoveFlags) != 0 || newFileName == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  const std::optional<std::string> from = TranslatePath(existingFileName);
  const std::optional<std::string> found = from ? TranslatePath(newFileName) : std::nullopt;
  if (!found) return FALSE;
  const std::string to = WithCallersLastName(*found, *from, newFileName);
  struct stat source {};
  if (::lstat(from->c_str(), &source) != 0) return FailCall(PathError(*from, errno));
  if (const DWORD error = platform::CheckDeleteSharing(*from); error != ERROR_SUCCESS) return FailCall(error);
  const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  if (replace && platform::CheckDeleteSharing(to) != ERROR_SUCCESS) return FailCall(ERROR_ACCESS_DENIED);

  if (!S_ISDIR(source.st_mode) && platform::FaultSeamHit(platform::FaultSeam::kFileMoveBreakOff)) {
    return BreakOffMove(*from, to, replace, source.st_size);
  }
  if (Rename(*from, to, replace) != 0) {
    if (errno == EEXIST) return FailCall(ERROR_ALREADY_EXISTS);
    if (errno != EXDEV) return FailCall(PathError(to, errno));
    if ((flags & MOVEFILE_COPY_ALLOWED) == 0 || S_ISDIR(source.st_mode)) return FailCall(ERROR_NOT_SAME_DEVICE);
    if (!CopyHostFile(*from, to, !replace)) return FALSE;
    if (::unlink(from->c_str()) != 0) return FailCall(PathError(*from, errno));
  }
  if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && !SyncToDisk(to)) {
    return FailCall(platform::Win32ErrorFromErrno(errno));
  }
  return TRUE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL DeleteFileW(LPCWSTR fileName) try {
  const std::optional<std::string> path = TranslatePath(fileName);
  if (!path) return FALSE;
  if (const DWORD error = platform::CheckDeleteSharing(*path); error != ERROR_SUCCESS) return FailCall(error);
  // A folder gives EISDIR, which is ERROR_ACCESS_DENIED as on Windows.
  return ::unlink(path->c_str()) == 0 ? TRUE : FailCall(PathError(*path, errno));
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) try {
  const std::optional<std::string> from = TranslatePath(existingFileName);
  const std::optional<std::string> to = from ? TranslatePath(newFileName) : std::nullopt;
  if (!to) return FALSE;
  return CopyHostFile(*from, *to, failIfExists != FALSE) ? TRUE : FALSE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) try {
  const std::optional<std::string> path = TranslatePath(pathName);
  if (!path) return FALSE;
  return ::mkdir(path->c_str(), 0777) == 0 ? TRUE : FailCall(PathError(*path, errno));
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

DWORD GetFileAttributesW(LPCWSTR fileName) try {
  const std::optional<std::string> path = TranslatePath(fileName);
  if (!path) return INVALID_FILE_ATTRIBUTES;
  struct stat status {};
  if (::stat(path->c_str(), &status) != 0) {
    SetLastError(PathError(*path, errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((status.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(INVALID_FILE_ATTRIBUTES);
}

BOOL PathFileExistsW(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
