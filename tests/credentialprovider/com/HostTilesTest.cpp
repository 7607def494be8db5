// The wrapped tiles of the module loaded by name into the LogonUI stand-in,
// with the service double as a process of its own: what the screen does to
// a tile reaches the system's credential with the same arguments, and what
// the system's credential reports reaches the screen naming the tile.
//
// The enumeration starts the module's UI thread; each test waits for its
// tile, so the module is never freed while that thread is still starting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "credentialprovider/com/CredentialOperations.h"
#include "controller/ServiceProcessTest.h"
#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/WinCom.h"

namespace comtests {
namespace {

using namespace std::chrono_literals;

constexpr WORD kTilePage = 103;

class HostTilesTest : public ServiceProcessTest {
 protected:
  HostTilesTest() {
    // The settings' data folder, which the installation makes.
    std::filesystem::create_directories(root_.Path() + "/c/ProgramData/zandrel/Glimra");
    RoadClock();
    EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(system_.Register(), S_OK);
    const std::string module = CREDENTIAL_PROVIDER_MODULE;
    EXPECT_EQ(host_->Load(std::wstring(module.begin(), module.end())), S_OK);
    EXPECT_EQ(host_->Start(CPUS_LOGON), S_OK);
    EXPECT_EQ(host_->Enumerate().tilesTaken, 3u);
    EXPECT_NE(logonuihost::AwaitModuleDialog(host_->Module(), kTilePage, 20s), nullptr);
    bob_ = host_->Tile(1);
    system_.ClearCalls();
  }
  ~HostTilesTest() override {
    host_.reset();
    EXPECT_EQ(system_.LiveObjects(), 0) << "the module let go of every system object";
    EXPECT_EQ(logonEvents_.references, 1u) << "the module let go of the screen's events";
    CoUninitialize();
  }

  // The system provider's calls since the last look.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls = system_.Calls();
    system_.ClearCalls();
    return calls;
  }

  RecordingCredentialEvents logonEvents_;
  logonuihost::FakePasswordProvider system_{{L"Alice", L"bob", L"carol"}};
  std::optional<logonuihost::LogonUIHost> host_{std::in_place};
  ICredentialProviderCredential* bob_ = nullptr;
};

TEST_F(HostTilesTest, EveryOperationOnATileReachesTheSystemCredential) {
  ASSERT_NE(bob_, nullptr);
  for (const Operation& operation : kForwarded) {
    text = nullptr;
    operation.call(*bob_);
    CoTaskMemFree(text);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{operation.systemCall}) << operation.name;
  }
  // A failure of the system credential comes back as it is.
  system_.Fail({"SetDeselected", 1, E_ACCESSDENIED});
  EXPECT_EQ(bob_->SetDeselected(), E_ACCESSDENIED);
}

TEST_F(HostTilesTest, TheSystemCredentialsEventsNameTheTile) {
  ASSERT_NE(bob_, nullptr);
  // The screen advises the tile anew; the module lets go of the first events.
  ASSERT_EQ(bob_->Advise(&logonEvents_), S_OK);
  ICredentialProviderCredentialEvents* events = system_.TileEvents(1);
  ASSERT_NE(events, nullptr);
  int calls = 0;
  for (const auto& [name, call] : kFieldEvents) {
    logonEvents_.credential = nullptr;
    EXPECT_EQ(call(*events, reinterpret_cast<ICredentialProviderCredential*>(0x5151)), S_FALSE)
        << name;
    EXPECT_EQ(logonEvents_.credential, bob_) << name;
    EXPECT_EQ(logonEvents_.fieldId, 3u) << name;
    EXPECT_EQ(logonEvents_.calls, ++calls) << name;
  }

  // After UnAdvise a late call from the system credential finds nobody.
  events->AddRef();
  ASSERT_EQ(bob_->UnAdvise(), S_OK);
  EXPECT_EQ(events->SetFieldString(nullptr, 1, L"late"), E_FAIL);
  EXPECT_EQ(logonEvents_.calls, calls);
  events->Release();
}

}  // namespace
}  // namespace comtests
