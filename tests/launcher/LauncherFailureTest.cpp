// The application run in-process, so that its log records can be read: what
// the catch-all writes when the module cannot be used, and that the module
// is gone again when the application returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GlimraApp.h"
#include "launcher/LauncherTest.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"
#include "platform/WinUser.h"
#include "support/LogRecordCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// One program folder in its own platform root, with the log and the
// stand-in's record of this run.
class LauncherHome {
 public:
  // The stand-in of the folder (when it has one) lies beside the program's
  // file, so that the library search finds it there.
  explicit LauncherHome(const std::string& folder) {
    const std::filesystem::path programFolder = root_.Path() + "/c/Program Files/Glimra";
    std::filesystem::create_directories(programFolder);
    const std::filesystem::path module = launchertest::StubFolder(folder) + "/GlimraCredentialProvider.so";
    if (std::filesystem::exists(module))
      std::filesystem::copy_file(module, programFolder / module.filename());
    platform::SetProgramPath(L"C:\\Program Files\\Glimra\\Glimra.exe");
  }
  ~LauncherHome() { platform::SetProgramPath(L""); }
  LauncherHome(const LauncherHome&) = delete;
  LauncherHome& operator=(const LauncherHome&) = delete;

  // Runs the application with the words; it always answers FALSE.
  void RunApplication(std::vector<std::wstring> words) {
    AfxSetCommandLineWords(std::move(words));
    CGlimraApp application;
    EXPECT_FALSE(application.InitInstance());
  }

  std::vector<std::string> CatchRecords() const {
    std::vector<std::string> records = log_.Records();
    std::erase_if(records,
                  [](const std::string& record) { return record.find("CATCHED") == std::string::npos; });
    return records;
  }

  std::vector<std::string> Calls() const { return launchertest::RecordedCalls(RecordFile()); }

 private:
  std::string RecordFile() const { return root_.Path() + "/calls.txt"; }

  testsupport::ScopedPlatformRoot root_;
  testsupport::LogRecordCapture log_{root_.Path() + "/launcher.log"};
  testsupport::ScopedEnvironment record_{launchertest::kStubRecordVariable, RecordFile().c_str()};
};

TEST(LauncherFailureTest, EachFailureIsOneCatchRecordAndNothingIsShown) {
  struct Case {
    const char* folder;
    const wchar_t* word;
    bool failVersion;
    const char* function;
    const char* errorCode;
  } const cases[] = {
      {"alone", L"manager", false, "LoadLibrary", "126"},
      {"foreign", L"startup", false, "LoadLibrary", "193"},
      {"without-startup", L"startup", false, "GetProcAddress", "127"},
      {"complete", L"", true, "GetVersionEx", "8"},
  };
  for (const Case& c : cases) {
    LauncherHome home(c.folder);
    if (c.failVersion) {
      platform::ArmFaultSeam(platform::FaultSeam::kGetVersionEx,
                             {.hit = 1, .error = ERROR_NOT_ENOUGH_MEMORY});
    }
    home.RunApplication({c.word});

    const std::vector<std::string> records = home.CatchRecords();
    ASSERT_EQ(records.size(), 1u) << c.folder;
    const std::string& record = records[0];
    EXPECT_EQ(record.rfind("Glimra(", 0), 0u) << record;
    EXPECT_NE(record.find("[CGlimraApp::InitInstance]: EXCEPTION CATCHED: \n"), std::string::npos) << record;
    EXPECT_NE(record.find(std::string("${Function}: ") + c.function), std::string::npos) << record;
    EXPECT_NE(record.find(std::string("${ErrorCode}: ") + c.errorCode), std::string::npos) << record;
    EXPECT_TRUE(home.Calls().empty()) << c.folder;
    EXPECT_TRUE(platform::TakeMessageBoxes().empty()) << c.folder;
    EXPECT_EQ(GetTopWindow(nullptr), nullptr) << c.folder;
  }
}

TEST(LauncherFailureTest, TheModuleIsFreedBeforeTheApplicationReturns) {
  LauncherHome home("complete");
  home.RunApplication({L"MANAGER"});
  EXPECT_EQ(home.Calls(), std::vector<std::string>{"RunModalManagerFromStartMenu"});
  EXPECT_EQ(GetModuleHandleW(L"GlimraCredentialProvider.dll"), nullptr);
  EXPECT_TRUE(home.CatchRecords().empty());
}

}  // namespace
