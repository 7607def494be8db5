/*
 * Tests the current directory and full path calls on a temporary platform root, where `C:\` stands
 * for the folder `c` below it. Setting the directory touches the real file system and reports what
 * is missing, while full path names are worked out from the text, with the current folder put
 * before relative names. Both reading calls share one buffer rule: the length without terminator
 * on success, the needed size with terminator when the buffer is too small.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/WinDirectory.h"
#include "platform/WinError.h"
#include "support/ScopedCurrentFolder.h"
#include "support/ScopedPlatformRoot.h"

namespace {

namespace fs = std::filesystem;

class DirectoryTest : public testing::Test {
 protected:
  testsupport::ScopedPlatformRoot root_;
  // Declared after root_ because it takes its path; it is also destroyed first, before the
  // temporary root goes.
  testsupport::ScopedCurrentFolder current_{root_.Path()};

  // Widens byte by byte, which is right only for ASCII paths.
  static std::wstring Wide(const std::string& text) { return {text.begin(), text.end()}; }

  static std::wstring CurrentDirectory() {
    wchar_t buffer[4096];
    const DWORD length = GetCurrentDirectoryW(4096, buffer);
    // A result of 4096 or more is a needed size and not a text length, so building a string from
    // it would read past the buffer.
    return length == 0 || length >= 4096 ? L"<failed>" : std::wstring(buffer, length);
  }
};

TEST_F(DirectoryTest, TheCurrentDirectoryFollowsTheBufferRule) {
  const std::wstring folder = Wide(root_.Path());
  EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), folder.size() + 1);
  // One character short: room for the whole path but not for its terminator.
  std::wstring buffer(folder.size(), L'#');
  EXPECT_EQ(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()),
            folder.size() + 1);
  EXPECT_EQ(buffer, std::wstring(folder.size(), L'#'));  // nothing written
  EXPECT_EQ(CurrentDirectory(), folder);
}

TEST_F(DirectoryTest, SettingTheCurrentDirectoryTranslatesAndReportsMissingFolders) {
  fs::create_directories(root_.Path() + "/c/Program Files/Glimra");
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Program Files\\Glimra"));
  EXPECT_EQ(CurrentDirectory(), Wide(root_.Path() + "/c/Program Files/Glimra"));
  ASSERT_TRUE(SetCurrentDirectoryW(L".."));
  EXPECT_EQ(CurrentDirectory(), Wide(root_.Path() + "/c/Program Files"));

  // Which error comes back depends on where the path breaks off: only the last folder missing is a
  // missing file, a missing parent is a missing path.
  struct Case {
    const wchar_t* path;
    DWORD error;
  } const cases[] = {
      {L"C:\\Program Files\\Missing", ERROR_FILE_NOT_FOUND},
      {L"C:\\Missing\\Deeper", ERROR_PATH_NOT_FOUND},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(SetCurrentDirectoryW(c.path));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CurrentDirectory(), Wide(root_.Path() + "/c/Program Files"));
}

TEST_F(DirectoryTest, ARemovedCurrentFolderIsAMissingFile) {
  fs::create_directories(root_.Path() + "/gone");
  ASSERT_TRUE(SetCurrentDirectoryW(Wide(root_.Path() + "/gone").c_str()));
  // Linux lets a process remove the folder it stands in; asking for its path fails from then on.
  fs::remove(root_.Path() + "/gone");
  wchar_t buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(DirectoryTest, FullPathNamesAreMadeByTextAlone) {
  const std::string here = root_.Path();
  // A `..` stops at the root. In `C:\a\..\..\b/c` the first one drops `a`, the second has nothing
  // left to drop, and `C:\b\c` remains. For a `\\server\share` name the share belongs to the root.
  // Names ending in a separator have no file part.
  struct Case {
    const wchar_t* name;
    std::wstring full;
    const wchar_t* filePart;  // null: none
  } const cases[] = {
      {L"/usr/./lib/../lib64//x.so", L"/usr/lib64/x.so", L"x.so"},
      {L"/..", L"/", nullptr},
      {L"C:\\a\\..\\..\\b/c", L"C:\\b\\c", L"c"},
      {L"c:", L"c:\\", nullptr},
      {L"C:\\dir\\", L"C:\\dir\\", nullptr},
      {L"\\\\server\\share\\..\\x", L"\\\\server\\share\\x", L"x"},
      {L"\\Windows\\.\\System32", L"\\Windows\\System32", L"System32"},
      {L"Cmm\\CmmX.so", Wide(here + "/Cmm/CmmX.so"), L"CmmX.so"},
      {L"./missing/../y", Wide(here + "/y"), L"y"},
  };
  for (const Case& c : cases) {
    wchar_t buffer[MAX_PATH];
    // Starts out non-null, so a null afterwards shows that the call itself cleared it.
    LPWSTR filePart = buffer;
    const DWORD length = GetFullPathNameW(c.name, MAX_PATH, buffer, &filePart);
    ASSERT_EQ(length, c.full.size()) << c.name;
    EXPECT_EQ(std::wstring(buffer, length), c.full) << c.name;
    if (c.filePart == nullptr) {
      EXPECT_EQ(filePart, nullptr) << c.name;
    } else {
      ASSERT_NE(filePart, nullptr) << c.name;
      EXPECT_STREQ(filePart, c.filePart);
    }
  }
  EXPECT_FALSE(fs::exists(here + "/missing"));
}

TEST_F(DirectoryTest, FullPathNameRefusesBadInputAndShortBuffers) {
  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  // Five characters and the terminator need 6, and the buffer has 4.
  EXPECT_EQ(GetFullPathNameW(L"/abcd", 4, buffer, nullptr), 6u);
  EXPECT_EQ(buffer[0], L'#');
  EXPECT_EQ(GetFullPathNameW(nullptr, 4, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetFullPathNameW(L"", 4, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

}  // namespace
