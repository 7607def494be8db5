/*
 * Drives Logger::Initialize with a settings map and checks what it leaves in process-wide state:
 * the level in CurrentLogLevel, the path in Logger::LogFileName and the file the logging back-end
 * writes. Because that state and the open file outlive each call, a test that initializes twice
 * must close the file in between, or the next call picks another name. Files are named by Windows
 * paths and inspected through their host paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "unmanaged/WrapperFailureTest.h"
#include "logging/FileBackEnd.h"
#include "logging/LogStatements.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinShellFolders.h"
#include "support/ScopedCurrentFolder.h"
#include "unmanaged/logger/Logger.h"

namespace {

using namespace zandrel;

const std::wstring kRoot = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra";

std::wstring Key(const wchar_t* name) { return kRoot + L'\\' + name; }

class LoggerTest : public testsupport::WrapperFailureTest {
 protected:
  // Initialize overwrites the static LogFileName, so the name saved when the fixture was built is
  // put back before the next test.
  void TearDown() override {
    Logger::LogFileName = fileName_;
    WrapperFailureTest::TearDown();
  }

  // The settings of application A of company C, product P.
  SettingsMap Settings(SettingsMap more = {}) const {
    // insert leaves existing keys alone, so a caller may pass its own AppName, CompanyName or
    // ProductName and it wins over the default here.
    more.insert({{Key(L"AppName"), L"A"}, {Key(L"CompanyName"), L"C"}, {Key(L"ProductName"), L"P"}});
    return more;
  }

  // The user's local application-data folder.
  static std::wstring LocalFolder() {
    wchar_t folder[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    return folder;
  }
  static std::wstring LogFolder() { return LocalFolder() + L"\\C\\P\\"; }

  static std::string Host(const std::wstring& path) { return platform::HostPath(path).value(); }

  static std::string Content(const std::string& hostPath) {
    // A file that cannot be opened reads as an empty text, the same as an empty file.
    std::ifstream in(hostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Leaves the chosen file, so that the next set-up may take it again.
  static void CloseLogFile() { logging::FileBackEndSetPath(nullptr, 0, 0, 0); }

  // Holds the file open for writing alone, as another process would.
  class HeldFile {
   public:
    // Share mode 0 makes other opens of the file fail while the handle lives. OPEN_ALWAYS also
    // creates a missing file, so a name can be held before any log has used it.
    explicit HeldFile(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
      EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
    }
    ~HeldFile() { CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

   private:
    HANDLE handle_;
  };

  const std::wstring fileName_ = Logger::LogFileName;
};

TEST_F(LoggerTest, AddSettingsKeysAppendsTheLogValues) {
  std::vector<std::wstring> paths{L"first"};
  Logger::AddSettingsKeys(kRoot, paths);
  EXPECT_EQ(paths, (std::vector<std::wstring>{L"first", Key(L"LogLevel"), Key(L"LogClearOnStart")}));
}

TEST_F(LoggerTest, TheLevelWordSetsTheFrameworkLevelInAnyCase) {
  const struct {
    const wchar_t* word;  // null: absent
    std::int32_t level;
  } cases[] = {
      {L"off", 0},   {L"OFF", 0},     {L"Off", 0},     {L"debug", 2}, {L"DeBuG", 2},
      {L"trace", 3}, {L"verbose", 1}, {L"error", 1},   {L"", 1},      {nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.word));
    // Starting from 2 shows that Initialize assigns the level itself: an absent word must bring it
    // back to 1, not leave it as it was.
    CurrentLogLevel = 2;
    Logger::Initialize(kRoot, c.word ? Settings({{Key(L"LogLevel"), c.word}}) : Settings());
    EXPECT_EQ(CurrentLogLevel, c.level);
    CloseLogFile();
  }
}

TEST_F(LoggerTest, TheLogIsTheApplicationsFileInTheCompanyAndProductFolder) {
  const std::wstring expected = LogFolder() + L"A.log";
  EXPECT_FALSE(std::filesystem::exists(Host(LogFolder())));
  Logger::Initialize(kRoot, Settings());
  EXPECT_EQ(Logger::LogFileName, expected);

  logging::LogPuts(logging::kError, "into the chosen file");
  EXPECT_NE(Content(Host(expected)).find("into the chosen file"), std::string::npos);
}

TEST_F(LoggerTest, TheFileIsEmptiedAtStartUnlessTheSettingSaysFalse) {
  // An absent setting and an empty one differ here: absent empties the file, while empty text
  // counts as false and keeps it.
  const struct {
    const wchar_t* value;  // null: absent
    bool emptied;
  } cases[] = {{L"Yes", true}, {L"2", true}, {nullptr, true}, {L"false", false}, {L"0", false}, {L"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    std::filesystem::create_directories(Host(LogFolder()));
    // The temporary stream closes at the end of the statement, so the text is on disk and the file
    // is free when Initialize opens it.
    std::ofstream(Host(LogFolder() + L"A.log")) << "earlier run";
    Logger::Initialize(kRoot, c.value ? Settings({{Key(L"LogClearOnStart"), c.value}}) : Settings());
    CloseLogFile();
    EXPECT_EQ(Content(Host(LogFolder() + L"A.log")).empty(), c.emptied);
  }
}

TEST_F(LoggerTest, AFileInUseGivesWayToTheNextNumber) {
  std::filesystem::create_directories(Host(LogFolder()));
  {
    const HeldFile held(LogFolder() + L"A.log");
    Logger::Initialize(kRoot, Settings());
    EXPECT_EQ(Logger::LogFileName, LogFolder() + L"A-1.log");
    // The back-end has A-1.log open by now; the next block can hold that file for itself only
    // after this.
    CloseLogFile();
  }
  {
    const HeldFile a(LogFolder() + L"A.log");
    const HeldFile a1(LogFolder() + L"A-1.log");
    const HeldFile a2(LogFolder() + L"A-2.log");
    Logger::Initialize(kRoot, Settings());
    EXPECT_EQ(Logger::LogFileName, LogFolder() + L"A-3.log");
  }
  // A.log is free again, and the numbered files still on disk don't matter: the number depends on
  // which files are in use, not on which exist.
  CloseLogFile();
  Logger::Initialize(kRoot, Settings());
  EXPECT_EQ(Logger::LogFileName, LogFolder() + L"A.log");
  // The file that the back-end writes is in use for the next set-up.
  Logger::Initialize(kRoot, Settings());
  EXPECT_EQ(Logger::LogFileName, LogFolder() + L"A-1.log");
}

TEST_F(LoggerTest, WithoutItsFolderTheLogGoesToTheCurrentFolder) {
  // A file where the company folder belongs: the folder cannot be made.
  std::filesystem::create_directories(Host(LocalFolder()));
  std::ofstream(Host(LocalFolder() + L"\\C")) << "not a folder";
  const testsupport::ScopedCurrentFolder current(root_.Path());
  // With no file chosen, the next line logged has to wait in the back-end until Initialize settles
  // on one.
  CloseLogFile();
  logging::LogPuts(logging::kError, "held since the start");

  Logger::Initialize(kRoot, Settings());

  EXPECT_EQ(Logger::LogFileName, L"zandrel.log");
  // The exception for the folder was caught inside Initialize, and its throw-site trace must not
  // linger for the next failure on this thread.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  const std::string log = Content(root_.Path() + "/zandrel.log");
  const std::size_t held = log.find("held since the start");
  const std::size_t thrown = log.find(
      "[zandrel::Logger::Initialize]: THROW WinAPIException MsgId = Exception::Win32APIError::");
  const std::size_t failure = log.find(
      "[zandrel::Logger::Initialize]: Log settings cannot be applied, default to CurrentAppName");
  // npos is the largest size_t, so a missing text could still satisfy the order checks below;
  // presence is therefore checked first.
  EXPECT_NE(held, std::string::npos) << log;
  EXPECT_NE(thrown, std::string::npos) << log;
  EXPECT_NE(failure, std::string::npos) << log;
  EXPECT_LT(held, thrown);
  EXPECT_LT(thrown, failure);
  EXPECT_NE(log.find("${Function} = SHGetFolderPathAndSubDir"), std::string::npos) << log;
}

}  // namespace
