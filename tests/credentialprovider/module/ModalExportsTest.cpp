// The module's modal entry points, loaded by name, against the logon-service
// double running as a process of its own: each runs its flow in modal loops
// on the calling thread, with pages made from the module's own templates,
// and nothing a flow throws leaves the module.
//
// Each entry runs on a thread of its own, as a program's thread would: the
// module's per-thread objects end with that thread, so the module really
// unloads at the end of each test and the next test meets a fresh one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "controller/ServiceProcessTest.h"
#include "credentialprovider/FlatExports.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/module/LoadedModule.h"
#include "support/AccountDatabaseFile.h"
#include "support/Screenshot.h"
#include "ui/ModulePageScript.h"
#include "ui/UiDriver.h"

namespace {

using testsupport::ModulePageScript;

constexpr wchar_t kModule[] = L"GlimraCredentialProvider";
constexpr WORD kWelcomePage = 229;

// The host folder of the settings' data, which the entry points make.
std::string DataFolder(const std::string& root) { return root + "/c/ProgramData/zandrel/Glimra"; }

// "Quit" of the wizard's pages; Cancel is their "Back".
constexpr int kQuitButton = 8;

// A step that photographs its page and leaves it with the button `leave`.
ModulePageScript::Step LeaveAfterShot(WORD page, int leave, std::string shot) {
  return {page, [leave, shot = std::move(shot)](HWND shown) {
            platform::ui::SaveScreenshot("credentialprovider", shot);
            testsupport::ClickModuleControl(shown, leave);
          }};
}

class ModalExportsTest : public ServiceProcessTest {
 protected:
  ModalExportsTest() {
    testsupport::SeedAccounts(root_.Path(), "user:PC:admin:S-1-5-21-1-2-3-500:Administrators:\n");
    platform::SetScreenSize(1024, 768);
  }

  // Runs `work` on a new thread and waits for its end; no page may stay.
  static void OnOwnThread(const std::function<void()>& work) {
    std::thread(work).join();
    EXPECT_TRUE(cptest::OtherThreadsWindows().empty());
  }

  // Runs the entry point on the calling thread with the steps for its
  // pages; every page must have come.
  void RunEntry(const char* name, std::vector<ModulePageScript::Step> steps) {
    SCOPED_TRACE(name);
    auto* entry = module_.Entry<void()>(name);
    ASSERT_NE(entry, nullptr);
    const ModulePageScript script(kModule, std::move(steps));
    entry();
    EXPECT_TRUE(script.Done()) << Logs();
  }

  // Every log file below the test's root.
  std::vector<std::filesystem::path> LogFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.Path())) {
      if (entry.path().extension() == ".log") files.push_back(entry.path());
    }
    return files;
  }

  // Every log the module wrote below the test's root, one after the other.
  std::string Logs() const {
    std::string all;
    for (const std::filesystem::path& path : LogFiles()) {
      std::ifstream file(path, std::ios::binary);
      all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return all;
  }

  // The names of the log files below the test's root.
  std::set<std::string> LogNames() const {
    std::set<std::string> names;
    for (const std::filesystem::path& path : LogFiles()) names.insert(path.filename().string());
    return names;
  }

  cptest::LoadedModule module_;
};

// Each entry also runs under an application name of its own, which names
// the log it writes.
TEST_F(ModalExportsTest, EachEntryShowsItsFirstPageFromTheModulesTemplates) {
  const struct {
    const char* entry;
    WORD firstPage;
    int leave;
    const char* log;
  } cases[] = {
      {"RunModalManagerFromStartMenu", 221, IDCANCEL, "GlimraManager.log"},
      {"RunModalStartUp", kWelcomePage, IDCANCEL, "GlimraStartUp.log"},
      {"RunModalEditFaceSettingsBasic", 108, kQuitButton, "GlimraSettings.log"},
  };
  for (const auto& c : cases) {
    std::set<std::string> logs = LogNames();
    OnOwnThread([&] {
      RunEntry(c.entry, {LeaveAfterShot(c.firstPage, c.leave, std::string("modal_") + c.entry)});
    });
    logs.insert(c.log);
    EXPECT_EQ(LogNames(), logs) << c.entry;
  }
}

TEST_F(ModalExportsTest, TheStartUpRunsTwiceInARowAndMakesItsSettingsEachTime) {
  const std::string dataFolder = DataFolder(root_.Path());
  OnOwnThread([&] {
    RunEntry("RunModalStartUp", {LeaveAfterShot(kWelcomePage, IDCANCEL, "modal_startup_first")});
    // Only settings made anew make the folder again.
    std::filesystem::remove_all(dataFolder);
    RunEntry("RunModalStartUp", {{kWelcomePage, [&](HWND page) {
                                    EXPECT_TRUE(std::filesystem::is_directory(dataFolder));
                                    testsupport::ClickModuleControl(page, IDCANCEL);
                                  }}});
  });
}

TEST_F(ModalExportsTest, AFailingFlowIsLoggedAndTheEntryReturns) {
  // A damaged settings file: the settings cannot be made.
  std::filesystem::create_directories(DataFolder(root_.Path()));
  std::ofstream(DataFolder(root_.Path()) + "/Default.set", std::ios::binary) << "damaged";
  OnOwnThread([&] { RunEntry("RunModalStartUp", {}); });
  EXPECT_NE(Logs().find("[RunModalStartUp]: EXCEPTION CATCHED: "), std::string::npos) << Logs();
}

}  // namespace
