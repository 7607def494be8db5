// The program as a user starts it: a child process with its own platform
// root, beside the stand-in module, as Windows 5.1 or 6.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/LauncherTest.h"
#include "platform/Environment.h"
#include "support/ChildProcess.h"
#include "support/RegistryPreset.h"
#include "support/ScopedPlatformRoot.h"

namespace {

using launchertest::DisableStartUpText;
using launchertest::kDisableStartUp;

constexpr char kManager[] = "RunModalManagerFromStartMenu";
constexpr char kWelcome[] = "RunModalStartUp";
constexpr char kXP[] = "5.1.2600";
constexpr char kSeven[] = "6.1.7601";

// How the user's flag stands before the run.
enum class Flag { kNoKey, kNoValue, kTrue, kFalse };

// One user's machine: its own platform root, where the registry persists
// between runs.
class Machine {
 public:
  // Runs the program from the stand-in folder with the words and answers
  // its exit code.
  int RunLauncher(const std::string& folder, const std::vector<std::string>& words, const char* version) {
    testsupport::ChildProcess launcher(
        launchertest::StubFolder(folder) + "/Glimra", words,
        {{platform::kWindowsVersionVariable, version}, {launchertest::kStubRecordVariable, RecordFile()}});
    return launcher.Wait();
  }

  void PresetFlag(Flag flag) {
    switch (flag) {
      case Flag::kNoKey:
        break;
      case Flag::kNoValue:
        testsupport::PresetRegistryValue(std::wstring(launchertest::kGlimraKey) + L"\\Other", L"x");
        break;
      case Flag::kTrue:
        testsupport::PresetRegistryValue(kDisableStartUp, L"true");
        break;
      case Flag::kFalse:
        testsupport::PresetRegistryValue(kDisableStartUp, L"false");
        break;
    }
  }

  std::vector<std::string> Calls() const { return launchertest::RecordedCalls(RecordFile()); }

 private:
  std::string RecordFile() const { return root_.Path() + "/calls.txt"; }

  testsupport::ScopedPlatformRoot root_;
};

TEST(LauncherRunTest, TheWordsAndTheFlagChooseTheEntryPoint) {
  const std::string longWord(10'000, 'm');
  struct Case {
    std::vector<std::string> words;
    const char* version;
    Flag flag;
    std::vector<std::string> calls;
    std::wstring flagAfter;
  } const cases[] = {
      {{"STARTUP"}, kSeven, Flag::kNoKey, {kWelcome}, launchertest::kNoValue},
      {{"manager", "startup"}, kSeven, Flag::kNoKey, {kWelcome}, launchertest::kNoValue},
      {{"startup", "manager"}, kSeven, Flag::kNoKey, {kManager}, launchertest::kNoValue},
      {{"/manager"}, kXP, Flag::kNoKey, {kManager}, launchertest::kNoValue},
      {{"-Manager"}, kSeven, Flag::kNoKey, {kManager}, launchertest::kNoValue},
      // The manager runs whatever the flag says, and leaves it.
      {{"manager"}, kSeven, Flag::kTrue, {kManager}, L"true"},
      // No recognised word turns the wizard on again; only Windows 6 and
      // later run it.
      {{"managers"}, kSeven, Flag::kTrue, {kWelcome}, L"false"},
      {{"managers"}, kXP, Flag::kTrue, {}, L"false"},
      {{""}, kSeven, Flag::kNoKey, {kWelcome}, L"false"},
      {{}, kSeven, Flag::kNoKey, {kWelcome}, L"false"},
      {{}, kXP, Flag::kNoKey, {}, L"false"},
      {{"startup", "managers"}, kXP, Flag::kNoKey, {}, L"false"},
      {{"--startup"}, kXP, Flag::kNoKey, {}, L"false"},
      {{"startüp"}, kXP, Flag::kNoKey, {}, L"false"},
      {{"STARTÜP"}, kXP, Flag::kTrue, {}, L"false"},
      {{longWord}, kXP, Flag::kNoKey, {}, L"false"},
      // The user's flag keeps the wizard away, on any Windows.
      {{"startup"}, kSeven, Flag::kTrue, {}, L"true"},
      {{"startup"}, kXP, Flag::kFalse, {kWelcome}, L"false"},
      {{"startup"}, kXP, Flag::kNoValue, {kWelcome}, launchertest::kNoValue},
      {{"startup"}, kSeven, Flag::kNoKey, {kWelcome}, launchertest::kNoValue},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.words) + " on " + c.version;
    Machine machine;
    machine.PresetFlag(c.flag);
    EXPECT_EQ(machine.RunLauncher("complete", c.words, c.version), 0) << shown;
    EXPECT_EQ(machine.Calls(), c.calls) << shown;
    EXPECT_EQ(DisableStartUpText(), c.flagAfter) << shown;
  }
}

TEST(LauncherRunTest, TheFlagPersistsBetweenRuns) {
  Machine machine;
  machine.PresetFlag(Flag::kTrue);
  EXPECT_EQ(machine.RunLauncher("complete", {"startup"}, kSeven), 0);
  EXPECT_EQ(machine.RunLauncher("complete", {}, kXP), 0);
  EXPECT_EQ(DisableStartUpText(), L"false");
  EXPECT_EQ(machine.RunLauncher("complete", {"startup"}, kSeven), 0);
  EXPECT_EQ(machine.Calls(), std::vector<std::string>{kWelcome});
}

// A module that is missing, of another processor class or without the entry
// point ends the program quietly, with nothing run and nothing changed.
TEST(LauncherRunTest, AModuleThatCannotServeEndsTheProgramQuietly) {
  struct Case {
    const char* folder;
    const char* word;
  } const cases[] = {
      {"alone", "manager"},
      {"foreign", "startup"},
      {"without-startup", "startup"},
  };
  for (const Case& c : cases) {
    Machine machine;
    machine.PresetFlag(Flag::kFalse);
    EXPECT_EQ(machine.RunLauncher(c.folder, {c.word}, kSeven), 0) << c.folder;
    EXPECT_TRUE(machine.Calls().empty()) << c.folder;
    EXPECT_EQ(DisableStartUpText(), L"false") << c.folder;
  }
}

}  // namespace
