// Moving, deleting and testing files by name. Every operation adds its own
// entry to the thread's throw-site trace when an exception leaves it.
#pragma once

#include <string>

namespace zandrel {

class File {
 public:
  // Modes of Exists: kTestPath asks whether the path names an existing file
  // or folder; any other mode takes the path as a search pattern (with the
  // wildcards * and ?) and asks whether it matches an entry.
  static constexpr int kTestPath = 1;
  static constexpr int kSearchPattern = 0;

  // Replaces an existing target, copies and deletes across volumes, and
  // returns once the data is on disk. A missing source (or folder on its
  // way) throws ObjectNotFoundException "Exception::FileNotFound" naming the
  // source; other failures throw WinAPIException "MoveFileEx".
  static void Move(std::wstring from, std::wstring to);

  // A missing file, or a missing folder on its way, is no error; other
  // failures throw WinAPIException "DeleteFile".
  static void Delete(std::wstring path);

  // Never reports a failure: a failed search counts as nothing found.
  static bool Exists(std::wstring path, int mode);
};

}  // namespace zandrel
