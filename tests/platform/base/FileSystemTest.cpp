/*
 * Checks how Windows paths and the calls on whole files (create folder, move, copy, delete, find)
 * act on a host folder that stands in for the drives. Tests write and read files through host
 * paths, call the API with Windows paths, and compare the two views, so a wrong mapping can't hide
 * behind itself. Each test gets its own fixture and with it a new platform root. Within a test the
 * steps often build on each other: a move or delete sets up the error that a later row expects.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinFileSystem.h"
#include "platform/WinFind.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// The flags the settings files are moved with.
constexpr DWORD kSafeMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;

class FileSystemTest : public testing::Test {
 protected:
  // The argument starts with a slash and names the drive as a lower-case folder: "/c/held.txt" is
  // the host side of C:\held.txt.
  std::string Host(const std::string& below) const { return root_.Path() + below; }

  void Write(const std::string& host, const std::string& text) const {
    // The stream would not create missing folders, so they are made first. It is closed at the end
    // of its statement, before the API can look at the file.
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << text;
  }

  std::string Read(const std::string& host) const {
    std::ifstream in(host, std::ios::binary);
    // A marker instead of an empty string, so that an expected "" proves that the file exists and
    // is empty.
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The share flags decide what others may do to the file while the handle is open, so each caller
  // picks them. The caller also closes the handle.
  HANDLE Hold(const wchar_t* path, DWORD share) const {
    return CreateFileW(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  }

  // Collects the names in the order the search returns them. A failed start comes back as a single
  // entry with the error number, such as "<error 2>", so a caller can compare success and failure
  // in the same way.
  std::vector<std::wstring> Find(const wchar_t* pattern) const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return {L"<error " + std::to_wstring(GetLastError()) + L">"};
    do {
      names.emplace_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    // The loop also ends when a step fails, and only this code marks a full listing. It is read
    // before FindClose, which could change it.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(FileSystemTest, BackslashPathsLandInNestedFoldersBelowTheRoot) {
  ASSERT_TRUE(CreateDirectoryW(L"C:\\ProgramData", nullptr));
  ASSERT_TRUE(CreateDirectoryW(L"C:\\ProgramData\\zandrel", nullptr));
  EXPECT_FALSE(CreateDirectoryW(L"C:\\ProgramData\\zandrel", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last folder of a path is created, so an absent parent is an error.
  EXPECT_FALSE(CreateDirectoryW(L"C:\\Missing\\Glimra", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  HANDLE file = CreateFileW(L"C:\\ProgramData\\zandrel\\Custom.set", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "settings", 8, &written, nullptr));
  CloseHandle(file);
  EXPECT_EQ(Read(Host("/c/ProgramData/zandrel/Custom.set")), "settings");

  // The second row reaches the same file through forward slashes, a ".." and another case. The
  // last two rows differ in what is absent: the file alone, or the folder it would be in.
  struct Case {
    const wchar_t* path;
    DWORD attributes;
    DWORD error;
  } const cases[] = {
      {L"C:\\ProgramData\\zandrel", FILE_ATTRIBUTE_DIRECTORY, ERROR_SUCCESS},
      {L"c:/programdata/../ProgramData/zandrel/Custom.set", FILE_ATTRIBUTE_ARCHIVE, ERROR_SUCCESS},
      {L"C:\\", FILE_ATTRIBUTE_DIRECTORY, ERROR_SUCCESS},
      {L"C:\\ProgramData\\zandrel\\Default.set", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {L"C:\\ProgramData\\Other\\Default.set", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileAttributesW(c.path), c.attributes) << c.path;
    // Has to come before PathFileExistsW, which may set the last error itself.
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_EQ(PathFileExistsW(c.path), c.error == ERROR_SUCCESS) << c.path;
  }
}

TEST_F(FileSystemTest, MoveReplacesOnlyWhenAsked) {
  const wchar_t* custom = L"C:\\Glimra\\Custom.set";
  const wchar_t* backup = L"C:\\Glimra\\Custom.set_bak";
  Write(Host("/c/Glimra/Custom.set"), "new");
  Write(Host("/c/Glimra/Custom.set_bak"), "old");

  // Permission to copy is not permission to replace, so the existing backup stays as it was.
  EXPECT_FALSE(MoveFileExW(custom, backup, MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Read(Host("/c/Glimra/Custom.set_bak")), "old");

  ASSERT_TRUE(MoveFileExW(custom, backup, kSafeMove));
  EXPECT_EQ(Read(Host("/c/Glimra/Custom.set_bak")), "new");
  EXPECT_FALSE(PathFileExistsW(custom));

  // These rows rely on the move above: custom is gone and backup holds "new". In the last row the
  // source exists and the target name is free, which leaves the flags as the reason for the
  // refusal.
  struct Case {
    const wchar_t* from;
    const wchar_t* to;
    DWORD flags;
    DWORD error;
  } const failures[] = {
      {custom, backup, kSafeMove, ERROR_FILE_NOT_FOUND},  // moved away already
      {L"C:\\Nowhere\\Custom.set", backup, kSafeMove, ERROR_PATH_NOT_FOUND},
      {backup, L"C:\\Nowhere\\Custom.set", kSafeMove, ERROR_PATH_NOT_FOUND},
      {backup, custom, 0x4, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : failures) {
    EXPECT_FALSE(MoveFileExW(c.from, c.to, c.flags)) << c.from;
    EXPECT_EQ(GetLastError(), c.error) << c.from << " " << c.to;
  }
}

// A move that breaks off leaves a damaged target that a reader must be able
// to tell from a whole one, beside a source that nothing touched.
TEST_F(FileSystemTest, AMoveThatBreaksOffLeavesHalfTheSourceAsTheTarget) {
  // Half is rounded up: the 7 bytes of "payload" leave 4, the 8 of "settings" leave 4, and an
  // empty source leaves an empty target. The old target's content is gone in each case, even where
  // it was longer.
  const struct {
    const char* source;
    const char* previousTarget;  // nullptr: there is none
    const char* target;
  } cases[] = {
      {"", "previous", ""},
      {"payload", nullptr, "payl"},
      {"settings", "the previous content", "sett"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Write(Host("/c/from"), c.source);
    // Takes away the target of the round before, so that the row without a previous target really
    // starts without one.
    std::filesystem::remove(Host("/c/to"));
    if (c.previousTarget != nullptr) Write(Host("/c/to"), c.previousTarget);
    // The armed seam makes the move stop partway and fail with the error given here.
    platform::ArmFaultSeam(platform::FaultSeam::kFileMoveBreakOff, {.error = ERROR_DISK_FULL});
    EXPECT_FALSE(MoveFileExW(L"C:\\from", L"C:\\to", kSafeMove));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(Read(Host("/c/to")), c.target);
    EXPECT_EQ(Read(Host("/c/from")), c.source);
  }
  platform::DisarmFaultSeam(platform::FaultSeam::kFileMoveBreakOff);

  // Unarmed, the same move is whole.
  ASSERT_TRUE(MoveFileExW(L"C:\\from", L"C:\\to", kSafeMove));
  // The source is still the last row's "settings", as the broken moves left it alone, and it
  // replaces the half target "sett".
  EXPECT_EQ(Read(Host("/c/to")), "settings");
  EXPECT_FALSE(PathFileExistsW(L"C:\\from"));
}

// Both names find the one entry, and the entry takes the new name's case;
// the folders on the way keep theirs.
TEST_F(FileSystemTest, AMoveToTheSameNameInAnotherCaseRenamesTheEntry) {
  // The first row has no replace flag and still succeeds: the entry found under the new name is
  // the source itself, not another file in the way.
  const struct {
    const wchar_t* to;
    DWORD flags;
    const char* hostName;
  } cases[] = {
      {L"C:\\Folder\\A.txt", 0, "A.txt"},
      {L"C:\\FOLDER\\a.TXT", kSafeMove, "a.TXT"},
      {L"c:\\folder\\a.txt", MOVEFILE_REPLACE_EXISTING, "a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hostName);
    // Starts each round with the entry spelled "a.txt" again, since the round before renamed it.
    std::filesystem::remove_all(Host("/c/Folder"));
    Write(Host("/c/Folder/a.txt"), "text");
    ASSERT_TRUE(MoveFileExW(L"C:\\Folder\\a.txt", c.to, c.flags));
    // The names are listed from the host because a lookup through the API ignores case and would
    // find the entry under its old spelling too. Exactly one entry shows that it was renamed and
    // not copied.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host("/c/Folder"))) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{c.hostName});
    EXPECT_EQ(Read(Host("/c/Folder/") + c.hostName), "text");
  }
}

TEST_F(FileSystemTest, OpenHandlesGuardTheirFiles) {
  Write(Host("/c/held.txt"), "held");
  Write(Host("/c/other.txt"), "other");
  // Deletion is not shared, which is what blocks the delete and the moves below.
  HANDLE held = Hold(L"C:\\held.txt", FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(L"C:\\held.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFileExW(L"C:\\held.txt", L"C:\\moved.txt", kSafeMove));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // The error depends on the side: a held source gives a sharing violation, a held target that
  // would be replaced gives access denied.
  EXPECT_FALSE(MoveFileExW(L"C:\\other.txt", L"C:\\held.txt", kSafeMove));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Refused although the handle shares writing, so that flag alone doesn't open the file to a
  // copy.
  EXPECT_FALSE(CopyFileW(L"C:\\other.txt", L"C:\\held.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Read(Host("/c/held.txt")), "held");
  CloseHandle(held);

  // A handle that shares deletion does not stand in the way.
  held = Hold(L"C:\\held.txt", FILE_SHARE_READ | FILE_SHARE_DELETE);
  // Deleting works while the handle is still open, and the handle is closed only afterwards.
  EXPECT_TRUE(DeleteFileW(L"C:\\held.txt"));
  CloseHandle(held);
}

TEST_F(FileSystemTest, DeleteReportsWhatIsMissing) {
  Write(Host("/c/dir/file"), "x");
  // The order of the rows matters: the first deletes the file, so the second finds the same path
  // gone while its folder remains. A folder is refused, as this call removes files only.
  struct Case {
    const wchar_t* path;
    DWORD error;
  } const cases[] = {
      {L"C:\\dir\\file", ERROR_SUCCESS},
      {L"C:\\dir\\file", ERROR_FILE_NOT_FOUND},
      {L"C:\\nodir\\file", ERROR_PATH_NOT_FOUND},
      {L"C:\\dir", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(DeleteFileW(c.path) != FALSE, c.error == ERROR_SUCCESS) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
}

TEST_F(FileSystemTest, CopyKeepsOrRefusesTheTarget) {
  const std::string big(200'000, 'b');  // more than one chunk of the copy
  Write(Host("/c/source"), big);
  Write(Host("/c/target"), "target");
  EXPECT_FALSE(CopyFileW(L"C:\\source", L"C:\\target", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(Read(Host("/c/target")), "target");
  // The last argument, FALSE, allows replacing. The 200,000 bytes must arrive whole over a target
  // of 6.
  ASSERT_TRUE(CopyFileW(L"C:\\source", L"C:\\target", FALSE));
  EXPECT_EQ(Read(Host("/c/target")), big);
  EXPECT_FALSE(CopyFileW(L"C:\\missing", L"C:\\copy", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A copy whose source is absent must not leave an empty target behind.
  EXPECT_FALSE(PathFileExistsW(L"C:\\copy"));
}

TEST_F(FileSystemTest, MoveAcrossFileSystemsCopies) {
  std::error_code error;
  // The overload with an error code returns false instead of throwing where the folder can't be
  // examined.
  const bool shm = std::filesystem::is_directory("/dev/shm", error);
  struct stat rootStatus {}, shmStatus {};
  // Equal device numbers mean one file system, where a plain rename would do and the copying path
  // would not be tested.
  if (!shm || ::stat(root_.Path().c_str(), &rootStatus) != 0 || ::stat("/dev/shm", &shmStatus) != 0 ||
      rootStatus.st_dev == shmStatus.st_dev) {
    GTEST_SKIP() << "no second file system (/dev/shm) beside the temporary folder";
  }
  Write(Host("/c/moving"), "payload");
  // An absolute host path without a drive letter, so it leads outside the root. The process id
  // keeps test runs at the same time from sharing a file.
  const std::wstring target = L"/dev/shm/glimra-move-" + std::to_wstring(::getpid());
  // Without MOVEFILE_COPY_ALLOWED the move is refused and the source stays, ready for the next
  // call, which may copy.
  EXPECT_FALSE(MoveFileExW(L"C:\\moving", target.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
  ASSERT_TRUE(MoveFileExW(L"C:\\moving", target.c_str(), kSafeMove));
  EXPECT_FALSE(PathFileExistsW(L"C:\\moving"));
  EXPECT_EQ(Read(std::string(target.begin(), target.end())), "payload");
  // The target lies outside the fixture's root, so the test removes it itself.
  EXPECT_TRUE(DeleteFileW(target.c_str()));
}

TEST_F(FileSystemTest, FindListsMatchesInOrder) {
  // Each file holds its own name, which makes its size known: 5 bytes for "A.set".
  for (const char* name : {"b.set", "A.set", "c.txt", "Custom.set_bak"}) Write(Host("/c/dir/") + name, name);
  std::filesystem::create_directories(Host("/c/dir/Sub"));
  std::filesystem::create_directories(Host("/c/empty"));

  // The order ignores case; by character code "Custom.set_bak" would come before "b.set". The
  // pattern must also match to the end of the name, which leaves out "Custom.set_bak".
  EXPECT_EQ(Find(L"C:\\dir\\*.set"), (std::vector<std::wstring>{L"A.set", L"b.set"}));
  EXPECT_EQ(Find(L"C:\\dir\\*"),
            (std::vector<std::wstring>{L".", L"..", L"A.set", L"b.set", L"c.txt", L"Custom.set_bak", L"Sub"}));
  EXPECT_EQ(Find(L"C:\\dir\\?.TXT"), std::vector<std::wstring>{L"c.txt"});
  EXPECT_EQ(Find(L"C:\\dir\\custom.SET_bak"), std::vector<std::wstring>{L"Custom.set_bak"});
  EXPECT_EQ(Find(L"C:\\empty\\*"), (std::vector<std::wstring>{L".", L".."}));
  EXPECT_EQ(Find(L"C:\\*"), (std::vector<std::wstring>{L"dir", L"empty"}));  // a drive's root has no dots
  // Error 2 is an existing folder without a match, error 3 a folder that doesn't exist.
  EXPECT_EQ(Find(L"C:\\dir\\none*"), std::vector<std::wstring>{L"<error 2>"});
  EXPECT_EQ(Find(L"C:\\nodir\\*"), std::vector<std::wstring>{L"<error 3>"});

  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(L"C:\\dir\\A.set", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(FindClose(search));
  search = FindFirstFileW(L"C:\\dir\\Sub", &data);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(FindClose(search));
  // The first close ended the search, so its handle is no longer valid.
  EXPECT_FALSE(FindClose(search));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
