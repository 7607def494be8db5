// The application in-process with the real module beside the program and
// the service double as a process of its own: the pages the module shows
// from its resources, and what the user's answers leave at the service and
// in the registry.
//
// The suite is one machine on which the launcher runs more than once. The
// module keeps per-thread objects of the thread that called it, which hold
// it in memory until that thread ends; the test thread lives on, so the
// module stays with its first connection to the service, and every run here
// must meet the same service and platform root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlimraApp.h"
#include "launcher/LauncherTest.h"
#include "launcher/ServiceMachine.h"
#include "modes/LauncherNames.h"
#include "platform/WinModule.h"
#include "platform/WorkStation.h"
#include "support/Screenshot.h"
#include "ui/ModulePageScript.h"

namespace {

// The machine, with the module found beside the program.
struct Machine : launchertest::ServiceMachine {
  Machine() { platform::SetProgramPath(GLIMRA_PROGRAM_WIDE); }
  ~Machine() {
    platform::SetProgramPath(L"");
    // The module's settings made its own folder the search folder.
    SetDllDirectoryW(nullptr);
  }

  std::string AppMode() {
    service.WriteLine("appmode");
    std::string mode = service.ReadLine();
    EXPECT_EQ(service.ReadLine(), "ok");
    return mode;
  }
};

constexpr WORD kStartAdministrationPage = 221;
constexpr WORD kWelcomePage = 229;
constexpr int kDoNotShowBox = 1064;

class RealModuleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { machine_ = std::make_unique<Machine>(); }
  static void TearDownTestSuite() { machine_.reset(); }

  static void RunApplication(std::vector<std::wstring> words) {
    AfxSetCommandLineWords(std::move(words));
    CGlimraApp application;
    EXPECT_FALSE(application.InitInstance());
  }

  static std::unique_ptr<Machine> machine_;
  const unsigned locksBefore_ = platform::WorkstationLockCount();
};

std::unique_ptr<Machine> RealModuleTest::machine_;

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

}  // namespace
