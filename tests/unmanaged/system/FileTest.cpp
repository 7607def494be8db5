/*
 * Exercises File's move, delete and existence checks on real files under each test's platform
 * root. A test lays out files with Write, calls File with the Windows name of the same path, and
 * looks at the outcome with Read, so both spellings must lead to one place. The fixture's base
 * supplies the root, the log and the comparison of failures. Calls that succeed or merely answer
 * no must leave the log empty; failing ones are matched against the method, source file, exception
 * type and text they should report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/WinFile.h"
#include "platform/WinHandle.h"
#include "unmanaged/system/File.h"
#include "unmanaged/WrapperFailureTest.h"

namespace {

using namespace zandrel;

class FileTest : public testsupport::WrapperFailureTest {
 protected:
  // Files are named in Windows form on drive C, which is <root>/c.
  std::string Host(const std::string& belowDriveC) const {
    return root_.Path() + "/c/" + belowDriveC;
  }

  void Write(const std::string& belowDriveC, const std::string& text) const {
    const std::filesystem::path path = Host(belowDriveC);
    // An output stream does not create folders, so the parents come first; folders that already
    // exist are no error.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the content is complete before
    // File touches the file.
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string Read(const std::string& belowDriveC) const {
    std::ifstream in(Host(belowDriveC), std::ios::binary);
    // The marker keeps an absent file apart from an empty one, which reads as "".
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(FileTest, MoveReplacesAnExistingTarget) {
  Write("Glimra/Custom.set", "new");
  Write("Glimra/Custom.set_bak", "old");

  // Were an existing target refused, the source would still be there and the target would still
  // say "old".
  File::Move(L"C:\\Glimra\\Custom.set", L"C:\\Glimra\\Custom.set_bak");

  EXPECT_EQ(Read("Glimra/Custom.set"), "<missing>");
  EXPECT_EQ(Read("Glimra/Custom.set_bak"), "new");
}

TEST_F(FileTest, MoveCrossesFolders) {
  Write("From/Deep/a.set", "settings");
  // Write has made only the source's folder, so the target's folder needs creating here.
  std::filesystem::create_directories(Host("To"));

  File::Move(L"C:\\From\\Deep\\a.set", L"C:\\To\\b.set");

  EXPECT_EQ(Read("From/Deep/a.set"), "<missing>");
  EXPECT_EQ(Read("To/b.set"), "settings");
}

TEST_F(FileTest, DeletingWhatIsNotThereSucceedsSilently) {
  Write("Glimra/Custom.set_bak", "old");
  File::Delete(L"C:\\Glimra\\Custom.set_bak");
  EXPECT_EQ(Read("Glimra/Custom.set_bak"), "<missing>");

  // First the folder exists without the file, then the folder is missing too; neither may throw or
  // leave a log record.
  File::Delete(L"C:\\Glimra\\Custom.set_bak");
  File::Delete(L"C:\\NoFolder\\Custom.set_bak");
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(FileTest, ExistsTestsThePathOrMatchesItAsAPattern) {
  Write("Glimra/Default.set", "");
  std::filesystem::create_directories(Host("Empty"));
  const struct {
    const wchar_t* path;
    int mode;
    bool exists;
  } cases[] = {
      {L"C:\\Glimra\\Default.set", File::kTestPath, true},
      {L"C:\\Glimra", File::kTestPath, true},
      {L"C:\\Glimra\\Custom.set", File::kTestPath, false},
      {L"C:\\Glimra\\*", File::kTestPath, false},  // no wildcards in this mode
      {L"C:\\Glimra\\*", File::kSearchPattern, true},
      {L"C:\\Glimra\\*.set", File::kSearchPattern, true},
      {L"C:\\Glimra\\*.bak", File::kSearchPattern, false},
      {L"C:\\Glimra\\Default.set", 2, true},  // any mode but 1 searches
      {L"C:\\Missing\\*", File::kSearchPattern, false},
      // A folder lists "." and "..", so "\*" matches also in an empty one.
      {L"C:\\Empty\\*", File::kSearchPattern, true},
  };
  // The mode is passed as a plain number, so the row with 2 can show how values without a name
  // behave.
  for (const auto& c : cases) {
    EXPECT_EQ(File::Exists(c.path, c.mode), c.exists)
        << testing::PrintToString(c.path) << " mode " << c.mode;
  }
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(FileTest, Failures) {
  Write("Glimra/Custom.set", "held");
  std::filesystem::create_directories(Host("Glimra/Folder"));
  // Held open without sharing the right to delete, it cannot be moved.
  const HANDLE held = CreateFileW(L"C:\\Glimra\\Custom.set", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  // Without the handle the move below would succeed, so the test stops here instead of reporting a
  // misleading failure.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  // A missing source file and a missing source folder give the same exception type, naming the
  // source path. Other errors carry the Windows code, here 32 for the open file and 5 for the
  // folder.
  ExpectFailures({
      {"moving a missing file",
       [] { File::Move(L"C:\\Glimra\\Missing.set", L"C:\\Glimra\\x"); },
       {"zandrel::File::Move", "File.cpp", "ObjectNotFoundException",
        "MsgId = Exception::FileNotFound, ${NotFoundObject} = C:\\Glimra\\Missing.set", 2}},
      {"moving from a missing folder",
       [] { File::Move(L"C:\\NoFolder\\Custom.set", L"C:\\Glimra\\x"); },
       {"zandrel::File::Move", "File.cpp", "ObjectNotFoundException",
        "MsgId = Exception::FileNotFound, ${NotFoundObject} = C:\\NoFolder\\Custom.set", 2}},
      {"moving a file held open",
       [] { File::Move(L"C:\\Glimra\\Custom.set", L"C:\\Glimra\\x"); },
       {"zandrel::File::Move", "File.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::32, ${ErrorCode} = 32, ${Function} = MoveFileEx, "
        "${ErrorDescription} = The process cannot access the file because it is being used by "
        "another process.\r\n",
        2}},
      {"deleting a folder",
       [] { File::Delete(L"C:\\Glimra\\Folder"); },
       {"zandrel::File::Delete", "File.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::5, ${ErrorCode} = 5, ${Function} = DeleteFile, "
        "${ErrorDescription} = Access is denied.\r\n",
        2}},
  });
  // The handle has to stay open until the failing move has run; the content is then compared to
  // show that the source survived it.
  CloseHandle(held);
  EXPECT_EQ(Read("Glimra/Custom.set"), "held");
}

}  // namespace
