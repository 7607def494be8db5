/*
 * Tests how Windows paths become host paths below the platform root, and the functions that build
 * on this: known folders, file access and attributes. Each test gets a root of its own through the
 * fixture, and Root spells out the expected host path below it. Drives become folders named by a
 * lower-case letter, and network shares go below unc. Existing entries are matched whatever their
 * case, so several tests create entries first and then ask for them in another spelling.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Environment.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinFileSystem.h"
#include "platform/WinShellFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"

namespace {

class PathTest : public testing::Test {
 protected:
  testsupport::ScopedPlatformRoot root_;
  std::string Root(const std::string& below) const { return root_.Path() + below; }
};

// Text that starts with a backslash counts as drive C, while a leading slash marks a host path, in
// which only the backslashes are turned. Surplus .. parts stop at the drive: in
// C:\a\..\..\..\etc\passwd the first removes a and the others have nothing left to remove, giving
// /c/etc/passwd. For a network path, server and share form the floor, so \\server\share\..\..\x
// stays inside the share.
TEST_F(PathTest, WindowsFormPathsLandBelowTheRoot) {
  struct Case {
    const wchar_t* path;
    std::string expected;
  } const cases[] = {
      {L"C:\\ProgramData\\zandrel\\Glimra\\Default.set", Root("/c/ProgramData/zandrel/Glimra/Default.set")},
      {L"c:/a\\b/", Root("/c/a/b")},
      {L"D:", Root("/d")},
      {L"E:relative\\x", Root("/e/relative/x")},
      {L"\\Windows\\System32", Root("/c/Windows/System32")},
      {L"C:\\.\\a\\.\\b\\..\\c", Root("/c/a/c")},
      {L"C:\\a\\..\\..\\..\\etc\\passwd", Root("/c/etc/passwd")},
      {L"\\\\server\\share\\dir\\file", Root("/unc/server/share/dir/file")},
      {L"\\\\server\\share\\..\\..\\x", Root("/unc/server/share/x")},
      {L"/usr/lib/x.so", "/usr/lib/x.so"},
      {L"/opt/app\\Default.set", "/opt/app/Default.set"},
      {L"logging-bailout.txt", "logging-bailout.txt"},
      {L".\\dir\\file", "./dir/file"},
      {L"C:\\Gr\u00FC\u00DFe", Root("/c/Gr\xC3\xBC\xC3\x9F" "e")},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::HostPath(c.path), c.expected) << c.path;
  EXPECT_EQ(platform::HostPath(std::string_view("C:\\x\\y")), Root("/c/x/y"));
  // The test has only named a path on drive E, yet the folder of that drive must exist by now.
  EXPECT_TRUE(std::filesystem::is_directory(Root("/e")));
}

TEST_F(PathTest, TextThatNamesNoFile) {
  // A network path needs both a server and a share, and .. cannot serve as the server name.
  EXPECT_EQ(platform::HostPath(L"\\\\server"), std::nullopt);
  EXPECT_EQ(platform::HostPath(L"\\\\..\\share\\x"), std::nullopt);
  const wchar_t surrogate[] = {L'C', L':', L'\\', static_cast<wchar_t>(0xD800), 0};
  EXPECT_EQ(platform::HostPath(surrogate), std::nullopt);
}

TEST_F(PathTest, RootComesFromTheEnvironment) {
  EXPECT_EQ(platform::PlatformRoot(), root_.Path());
  {
    // Trailing slashes are dropped, so adding a path such as /c gives no doubled slash. The block
    // ends this setting before the next one is made.
    testsupport::ScopedEnvironment slash(platform::kRootVariable, (root_.Path() + "//").c_str());
    EXPECT_EQ(platform::PlatformRoot(), root_.Path());
  }
  // A relative root is made absolute with the current folder.
  testsupport::ScopedEnvironment relative(platform::kRootVariable, "some/root");
  EXPECT_EQ(platform::PlatformRoot(), (std::filesystem::current_path() / "some/root").string());
}

TEST_F(PathTest, KnownFoldersExistBelowTheRoot) {
  wchar_t path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_STREQ(path, L"C:\\ProgramData");
  EXPECT_TRUE(std::filesystem::is_directory(Root("/c/ProgramData")));

  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  const std::wstring local(path);
  // The part between the two ends is the user's folder, which differs between machines, so only
  // the ends are compared.
  EXPECT_TRUE(local.starts_with(L"C:\\Users\\") && local.ends_with(L"\\AppData\\Local")) << local;
  EXPECT_TRUE(std::filesystem::is_directory(*platform::HostPath(local)));
}

TEST_F(PathTest, SubFolderIsCreatedOnlyWhenAsked) {
  wchar_t path[MAX_PATH] = L"untouched";
  // Without the create flag a missing sub-folder is an error, reported both as an HRESULT and as
  // the last error, and the caller's buffer keeps its text.
  EXPECT_EQ(SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, L"zandrel\\Glimra", path),
            HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_STREQ(path, L"untouched");

  ASSERT_EQ(SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0,
                                      L"zandrel\\Glimra", path),
            S_OK);
  EXPECT_STREQ(path, L"C:\\ProgramData\\zandrel\\Glimra");
  EXPECT_TRUE(std::filesystem::is_directory(Root("/c/ProgramData/zandrel/Glimra")));
  // The folder exists now, so the flag is no longer needed. The forward slash is accepted but
  // comes back as a backslash.
  EXPECT_EQ(SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, L"zandrel/Glimra", path),
            S_OK);
  EXPECT_STREQ(path, L"C:\\ProgramData\\zandrel\\Glimra");
}

TEST_F(PathTest, KnownFolderFailures) {
  wchar_t path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005, nullptr, 0, path), E_INVALIDARG);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A leading backslash makes the text an absolute path, which is refused as a sub-folder.
  EXPECT_EQ(SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, L"\\abs", path),
            E_INVALIDARG);
  // MAX_PATH characters already fill the whole buffer before the known folder and the terminator
  // are added, so the call must fail even though it may create folders.
  const std::wstring tooLong(MAX_PATH, L'x');
  EXPECT_EQ(SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0,
                                      tooLong.c_str(), path),
            HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
}

// Matching goes part by part: in C:\PROGRAMDATA\Zandrel\New\File.Txt the first two parts take the
// spelling found on disk, and the rest is kept as given because nothing matches it. It applies to
// server and share names too, and beyond ASCII, as a small ä finds the folder with a capital Ä.
TEST_F(PathTest, NamesMatchExistingEntriesWhateverTheirCase) {
  std::filesystem::create_directories(Root("/c/ProgramData/zandrel/Glimra"));
  std::ofstream(Root("/c/ProgramData/zandrel/Glimra/Default.SET")) << "settings";
  std::filesystem::create_directories(Root("/unc/Server/Share/Logs"));
  std::filesystem::create_directories(Root("/c/\xC3\x84rger"));  // "Ärger"
  struct Case {
    const wchar_t* path;
    std::string expected;
  } const cases[] = {
      {L"c:\\programdata\\ZANDREL\\glimra\\default.set", Root("/c/ProgramData/zandrel/Glimra/Default.SET")},
      {L"C:\\ProgramData\\zandrel\\Glimra\\Default.SET", Root("/c/ProgramData/zandrel/Glimra/Default.SET")},
      // New entries keep their own case below the existing folders.
      {L"C:\\PROGRAMDATA\\Zandrel\\New\\File.Txt", Root("/c/ProgramData/zandrel/New/File.Txt")},
      {L"\\\\SERVER\\share\\logs\\Today.log", Root("/unc/Server/Share/Logs/Today.log")},
      {L"C:\\\u00E4RGER\\x", Root("/c/\xC3\x84rger/x")},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::HostPath(c.path), c.expected) << c.path;

  // The file functions find the entry, and make a new one in the case given.
  HANDLE file = CreateFileW(L"C:\\PROGRAMDATA\\Zandrel\\GLIMRA\\default.set", GENERIC_READ, 0,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a null check would let a
  // failed open through.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char text[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, text, sizeof text, &read, nullptr));
  // ReadFile adds no terminator, so the string is built from the count of bytes read.
  EXPECT_EQ(std::string(text, read), "settings");
  CloseHandle(file);
  EXPECT_NE(GetFileAttributesW(L"c:\\programdata\\zandrel\\glimra"), INVALID_FILE_ATTRIBUTES);
  file = CreateFileW(L"C:\\programdata\\ZANDREL\\Glimra\\Profile.Dat", GENERIC_WRITE, 0, nullptr,
                     CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(std::filesystem::exists(Root("/c/ProgramData/zandrel/Glimra/Profile.Dat")));
  // Deleting under an all-capitals name must remove the file stored as Profile.Dat, as the check
  // on the exact host name shows.
  EXPECT_TRUE(DeleteFileW(L"C:\\PROGRAMDATA\\ZANDREL\\GLIMRA\\PROFILE.DAT"));
  EXPECT_FALSE(std::filesystem::exists(Root("/c/ProgramData/zandrel/Glimra/Profile.Dat")));
}

TEST_F(PathTest, RelativeNamesMatchTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(root_.Path());
  std::ofstream("logging-bailout.txt") << "x";
  // The result stays relative and keeps a leading ./ if one was given; only the spelling of the
  // name is taken from the disk.
  EXPECT_EQ(platform::HostPath(L"Logging-BailOut.TXT"), "logging-bailout.txt");
  EXPECT_EQ(platform::HostPath(L".\\LOGGING-BAILOUT.txt"), "./logging-bailout.txt");
  EXPECT_EQ(platform::HostPath(L"Other.txt"), "Other.txt");
  std::filesystem::current_path(previous);
}

}  // namespace
