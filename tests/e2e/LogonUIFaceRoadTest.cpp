// The face logon from the logon screen's side: the module loaded by name into
// the LogonUI stand-in over the fake system password provider, the service
// double as a process of its own and the clock scaled. The screen enumerates,
// the module's tile appears, the user clicks it, the double completes the
// capture and names the account, and the screen's next enumeration logs that
// account on through the system provider's tile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "controller/ServiceProcessTest.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "e2e/LogonScreen.h"
#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/WinModule.h"
#include "platform/WinThread.h"
#include "support/Screenshot.h"
#include "support/SecretWatch.h"
#include "ui/UiDriver.h"

namespace {

using logonuihost::LogonUIHost;
using namespace std::chrono_literals;

using namespace e2e;

// Another thread's work, under the sanitizers on a busy machine.
constexpr auto kHostPatience = 20s;
// Platform time for the capture and the identification; scaled, seconds of
// host time.
constexpr DWORD kCredentialsPatience = 300000;

// Longer than a string keeps inside itself, so that every copy is on the heap.
constexpr std::wstring_view kBobPassword = L"bob-secret-password-42";
constexpr std::wstring_view kAlicePassword = L"alice-secret-password-7";
constexpr DWORD kNoDefault = CREDENTIAL_PROVIDER_NO_DEFAULT;

struct Road {
  const char* name;
  CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
  std::vector<std::wstring> tiles;
  // The double's commands naming the profiles identification finds, and any
  // more set-up.
  std::vector<std::string> service;
  const wchar_t* faceButtonText;
  // A system call that fails in the enumeration after CredentialsChanged.
  std::optional<logonuihost::FakeFailure> failure;
  // That enumeration: the tiles it reports, and bob's tile as the default
  // with auto-logon (or no default and no logon at all).
  DWORD count;
  DWORD defaultTile;
};

const Road kRoads[] = {
    {"Logon", CPUS_LOGON, {L"Alice", L"bob", L"carol"}, {"identify 7"}, L"LogOn with face", {},
     3, 1},
    // The locked session is bob's. Identification among all profiles would
    // find ann; the unlock verifies bob's face alone and logs nobody else on.
    {"Unlock", CPUS_UNLOCK_WORKSTATION, {L"bob"}, {"identify 8", "locked S-1-5-21-7-7-7-1002"},
     L"Unlock with face", {}, 1, 0},
    // alice's face, but only "Alice" has a tile: her credentials wait, and
    // nobody is logged on.
    {"NoTileOfTheFace", CPUS_LOGON, {L"Alice", L"bob", L"carol"}, {"identify 9"},
     L"LogOn with face", {}, 3, kNoDefault},
    // The tile after bob's cannot be had: bob is logged on from the tiles
    // that could.
    {"LastTileFails", CPUS_LOGON, {L"Alice", L"bob", L"carol"}, {"identify 7"},
     L"LogOn with face", logonuihost::FakeFailure{"GetCredentialAt", 2, E_ACCESSDENIED}, 2, 1},
    // bob's tile refuses the password: no logon, and the delivery is used up.
    {"PasswordRefused", CPUS_LOGON, {L"Alice", L"bob", L"carol"}, {"identify 7"},
     L"LogOn with face", logonuihost::FakeFailure{"SetStringValue", 1, E_ACCESSDENIED}, 3,
     kNoDefault},
};

// Ten times as fast: the service's answers are awaited for seconds of
// platform time, which a busy machine must still be able to give.
class LogonUIFaceRoadTest : public ServiceProcessTest,
                            public LogonScreen,
                            public ::testing::WithParamInterface<Road> {
 protected:
  LogonUIFaceRoadTest()
      : LogonScreen(root_.Path(),
                    "user:PC:ann:S-1-5-21-7-7-7-1001:Users:Ann Lee\n"
                    "user:PC:bob:S-1-5-21-7-7-7-1002:Users:Bob Roe\n"
                    "user:PC:alice:S-1-5-21-7-7-7-1003:Users:Alice Poe\n",
                    GetParam().tiles, 10) {}

  void Shoot(const char* step) {
    platform::ui::SaveScreenshot("e2e", std::string("logonui_") + GetParam().name + "_" + step);
  }

};

TEST_P(LogonUIFaceRoadTest, TheClickedFaceLogsTheAccountOnThroughItsTile) {
  const Road& road = GetParam();
  Command("camera Front");
  // Enough polls that the capture page stays up for the test to see it.
  Command("capture 50 64 48");
  Command("account S-1-5-21-7-7-7-1001 ann ann-secret-password-17");
  Command("account S-1-5-21-7-7-7-1002 bob bob-secret-password-42");
  Command("account S-1-5-21-7-7-7-1003 alice alice-secret-password-7");
  Command("profile 7 S-1-5-21-7-7-7-1002");
  Command("profile 8 S-1-5-21-7-7-7-1001");
  Command("profile 9 S-1-5-21-7-7-7-1003");
  for (const std::string& line : road.service) Command(line);
  testsupport::ScopedSecretWatch watch({kBobPassword, kAlicePassword});

  ASSERT_EQ(host_->Load(kModuleName), S_OK);
  std::vector<BOOL> allow;
  ASSERT_EQ(host_->RunFilter(road.scenario, allow), S_OK);
  ASSERT_EQ(host_->Start(road.scenario), S_OK);

  // Nothing is pending: the first enumeration shows the tiles and starts the
  // module's own.
  const LogonUIHost::Enumeration first = host_->Enumerate();
  EXPECT_EQ(first.count, road.tiles.size());
  EXPECT_EQ(first.defaultTile, kNoDefault);
  EXPECT_FALSE(first.serialised);
  const HWND tile = logonuihost::AwaitModuleDialog(host_->Module(), kTilePage, kHostPatience);
  ASSERT_NE(tile, nullptr) << "the module's tile appears";
  EXPECT_NE(GetWindowThreadProcessId(tile, nullptr), GetCurrentThreadId());
  Shoot("tile");

  const HWND faceButton = logonuihost::HoverTile(tile, POINT{60, 60}, kFaceButton, kHostPatience);
  ASSERT_NE(faceButton, nullptr);
  EXPECT_EQ(platform::ui::TextOf(faceButton), road.faceButtonText);
  Shoot("tile_hovered");
  logonuihost::ClickWindow(faceButton);
  const HWND capture = logonuihost::AwaitModuleDialog(host_->Module(), kCapturePage, kHostPatience);
  ASSERT_NE(capture, nullptr);
  // Pictured once painted; a page the capture has already ended is pictured as it goes.
  const auto end = std::chrono::steady_clock::now() + kHostPatience;
  while (!platform::ui::IsPainted(capture) && IsWindow(capture) &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1ms);
  }
  Shoot("capture");

  ASSERT_TRUE(host_->AwaitCredentialsChanged(kCredentialsPatience));
  EXPECT_EQ(host_->CredentialsChangedCount(), 1);
  if (road.failure) system_.Fail(*road.failure);
  system_.ClearCalls();
  const LogonUIHost::Enumeration next = host_->Enumerate();
  EXPECT_EQ(next.result, S_OK);
  EXPECT_EQ(next.count, road.count);
  EXPECT_EQ(next.tilesTaken, road.count);
  EXPECT_EQ(next.defaultTile, road.defaultTile);
  // Only bob's tile, and only when it is the default, is asked to log on,
  // right after its password field was read: each serialisation with the
  // call before it.
  std::vector<std::string> serialisations;
  const std::vector<std::string>& calls = system_.Calls();
  for (std::size_t i = 1; i < calls.size(); ++i) {
    if (calls[i].starts_with("GetSerialization")) {
      serialisations.insert(serialisations.end(), {calls[i - 1], calls[i]});
    }
  }
  if (road.defaultTile != kNoDefault) {
    EXPECT_TRUE(next.autoLogon);
    ASSERT_TRUE(next.serialised);
    EXPECT_EQ(next.serialisationResult, S_OK);
    EXPECT_EQ(host_->SerialisedUser(), L"bob");
    EXPECT_EQ(host_->SerialisedPassword(), kBobPassword);
    const std::string bobs = "tile " + std::to_string(road.defaultTile);
    EXPECT_EQ(serialisations, (std::vector<std::string>{"GetStringValue " + bobs + " 1",
                                                        "GetSerialization " + bobs}));
  } else {
    EXPECT_FALSE(next.autoLogon);
    EXPECT_FALSE(next.serialised);
    EXPECT_TRUE(serialisations.empty());
  }

  // The provider stays current until the module goes; freeing the module
  // ends its UI thread with every window of it.
  EXPECT_EQ(host_->Finish(), S_FALSE);
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty()) << "the module's UI thread ended with it";
  EXPECT_EQ(GetModuleHandleW(L"GlimraCredentialProvider"), nullptr) << "the module is unmapped";
  host_.reset();
  EXPECT_EQ(watch.ReleasedCopies(), 0u) << "a copy of a delivered password was left behind";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LogonUIFaceRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
