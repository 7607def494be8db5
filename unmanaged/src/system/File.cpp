/*
 * Wraps moving, deleting and finding files, and turns Windows errors into exceptions. A missing
 * file is a case of its own: Move reports it as ObjectNotFoundException, which callers can catch
 * apart from other failures, and Delete accepts it.
 */
#include "unmanaged/system/File.h"

#include "platform/WinError.h"
#include "platform/WinFileSystem.h"
#include "platform/WinFind.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

bool IsMissingPath(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool PatternMatches(const std::wstring& pattern) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

void File::Move(std::wstring from, std::wstring to) try {
  // An existing target is replaced, a move to another volume becomes a copy and a delete, and the
  // call returns only once the move has reached the disk.
  if (MoveFileExW(from.c_str(), to.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
    return;
  }
  // The code is fetched at once, since later API calls may overwrite it.
  const DWORD error = GetLastError();
  if (IsMissingPath(error)) {
    ZANDREL_THROW(sites::kFileMove, ObjectNotFoundException(texts::kFileNotFound, from));
  }
  ZANDREL_THROW_WINAPI(sites::kFileMove, error, sites::kMoveFileEx);
}
ZANDREL_CATCH_ALL_TRACE

void File::Delete(std::wstring path) try {
  if (DeleteFileW(path.c_str())) return;
  const DWORD error = GetLastError();
  if (!IsMissingPath(error)) ZANDREL_THROW_WINAPI(sites::kFileDelete, error, sites::kDeleteFile);
}
ZANDREL_CATCH_ALL_TRACE

bool File::Exists(std::wstring path, int mode) try {
  // This mode is true for a folder too. The other mode treats the path as a search pattern, in
  // which wildcards work.
  if (mode == kTestPath) return PathFileExistsW(path.c_str()) == TRUE;
  return PatternMatches(path);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
