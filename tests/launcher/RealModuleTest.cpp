// The application in-process with the real module beside the program and
// the service double as a process of its own: the pages the module shows
// from its resources, and what the user's answers leave at the service and
// in the registry.
//
// The suite is one machine (platform root and service) on which the launcher
// runs more than once, each run loading the module afresh: the module is
// freed before the application returns, its ExitInstance done, so the next
// run makes its statics and its connection to the service again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlimraApp.h"
#include "launcher/LauncherTest.h"
#include "launcher/ServiceMachine.h"
#include "modes/LauncherNames.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"
#include "platform/WinUser.h"
#include "platform/WorkStation.h"
#include "support/Screenshot.h"
#include "ui/ModulePageScript.h"

namespace {

// The machine, with the module found beside the program.
struct ModuleMachine : launchertest::ServiceMachine {
  ModuleMachine() { platform::SetProgramPath(GLIMRA_PROGRAM_WIDE); }
  ~ModuleMachine() {
    platform::SetProgramPath(L"");
    // The module's settings made its own folder the search folder.
    SetDllDirectoryW(nullptr);
  }

  std::string AppMode() { return service.Query("appmode"); }
};

constexpr wchar_t kModule[] = L"GlimraCredentialProvider";
constexpr WORD kStartAdministrationPage = 221;
constexpr WORD kWelcomePage = 229;
constexpr int kDoNotShowBox = 1064;

class RealModuleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { machine_ = std::make_unique<ModuleMachine>(); }
  static void TearDownTestSuite() { machine_.reset(); }

  static void RunApplication(std::vector<std::wstring> words) {
    AfxSetCommandLineWords(std::move(words));
    CGlimraApp application;
    EXPECT_FALSE(application.InitInstance());
    ExpectTheModuleGone();
  }

  // Unmapped, not only released, and nothing of it left on the screen.
  static void ExpectTheModuleGone() {
    EXPECT_EQ(GetModuleHandleW(kModule), nullptr);
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
  }

  static std::unique_ptr<ModuleMachine> machine_;
  const unsigned locksBefore_ = platform::WorkstationLockCount();
};

std::unique_ptr<ModuleMachine> RealModuleTest::machine_;

TEST_F(RealModuleTest, TheManagerAsksToStartAdministrationAndOkLeavesMode2AndLocks) {
  testsupport::ModulePageScript script(
      launcher::kModuleFileName, {{kStartAdministrationPage, [](HWND page) {
                                     platform::ui::SaveScreenshot("launcher", "manager_221");
                                     testsupport::ClickModuleControl(page, IDOK);
                                   }}});
  RunApplication({L"manager"});
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(machine_->AppMode(), "2");
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_ + 1);
}

TEST_F(RealModuleTest, TheWelcomeWritesItsBoxBackToTheFlag) {
  const std::string modeBefore = machine_->AppMode();
  testsupport::ModulePageScript script(
      launcher::kModuleFileName, {{kWelcomePage, [](HWND page) {
                                     platform::ui::SaveScreenshot("launcher", "startup_229");
                                     testsupport::ClickModuleControl(page, kDoNotShowBox);
                                     testsupport::ClickModuleControl(page, IDCANCEL);
                                   }}});
  RunApplication({L"startup"});
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(launchertest::DisableStartUpText(), L"true");
  EXPECT_EQ(machine_->AppMode(), modeBefore);
  EXPECT_EQ(platform::WorkstationLockCount(), locksBefore_);
}

// Freeing the module while its UI thread is still starting: the unload
// stops and waits for the thread before the module is unmapped, without a
// deadlock, a leak or a window left, however early it comes.
TEST_F(RealModuleTest, TheModuleGoesRightAfterItsUIThreadStarted) {
  for (int round = 0; round < 10; ++round) {
    const HMODULE module = LoadLibraryW(kModule);
    ASSERT_NE(module, nullptr) << GetLastError();
    const auto start = reinterpret_cast<void (*)()>(GetProcAddress(module, "StartVistaLogonUIThread"));
    ASSERT_NE(start, nullptr);
    start();
    EXPECT_TRUE(FreeLibrary(module));
    ExpectTheModuleGone();
  }
}

}  // namespace
