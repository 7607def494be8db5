// The module loaded by name into the LogonUI stand-in, as the logon screen
// loads it, with the service double as a process of its own.
#include <gtest/gtest.h>

#include <optional>

#include "controller/ServiceProcessTest.h"
#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "platform/WinCom.h"
#include "support/AsciiText.h"
#include "support/ChildProcess.h"
#include "support/ScopedPlatformRoot.h"

namespace {

using logonuihost::LogonUIHost;
using testsupport::Wide;

class HostModuleTest : public ServiceProcessTest {
 protected:
  HostModuleTest() {
    RoadClock();
    EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(system_.Register(), S_OK);
  }
  ~HostModuleTest() override {
    host_.reset();
    EXPECT_EQ(system_.LiveObjects(), 0) << "the module let go of every system object";
    CoUninitialize();
  }

  // No tiles: every tile's enumeration starts the UI thread, whose own road
  // the module's tests drive; here the COM road alone is loaded.
  logonuihost::FakePasswordProvider system_{{}};
  std::optional<LogonUIHost> host_{std::in_place};
};

TEST_F(HostModuleTest, TheLogonScreenDrivesTheModuleAndTheModuleUnloads) {
  ASSERT_EQ(host_->Load(Wide(CREDENTIAL_PROVIDER_MODULE)), S_OK);
  std::vector<BOOL> allow;
  ASSERT_EQ(host_->RunFilter(CPUS_LOGON, allow), S_OK);
  EXPECT_EQ(allow, (std::vector<BOOL>{FALSE, TRUE}));

  ASSERT_EQ(host_->Start(CPUS_LOGON), S_OK);
  const LogonUIHost::Enumeration enumeration = host_->Enumerate();
  EXPECT_EQ(enumeration.result, S_OK);
  EXPECT_EQ(enumeration.count, 0u);
  EXPECT_EQ(enumeration.defaultTile, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_FALSE(enumeration.serialised);
  const std::vector<std::string> expected = {
      "CreateInstance",          "SetUsageScenario 1 0",    "Advise 24301",
      "GetFieldDescriptorCount", "GetFieldDescriptorAt 0",  "GetFieldDescriptorAt 1",
      "GetFieldDescriptorAt 2",  "GetFieldDescriptorCount", "GetCredentialCount"};
  EXPECT_EQ(system_.Calls(), expected);

  // The provider is current until the module unloads.
  EXPECT_EQ(host_->Finish(), S_FALSE);
}

// The system provider failing as the logon screen sets the module up: the
// failure reaches the screen, and the module is current only once its
// usage scenario was set (DllCanUnloadNow says S_FALSE then). No failing
// row enumerates a tile, so no UI thread starts. The throwing system calls
// are left to the stand-in module's table: the throw caught on this thread
// gives the module per-thread storage here, which keeps it mapped after
// FreeLibrary, and the next load would find its first run's state.
TEST_F(HostModuleTest, TheSystemProvidersFailuresReachTheScreen) {
  struct Row {
    const char* name;
    logonuihost::FakeFailure failure;
    HRESULT start;
    HRESULT enumeration;
    HRESULT unload;
  };
  const Row rows[] = {
      {"creation", {"CreateInstance", logonuihost::kAnyTile, E_ACCESSDENIED}, E_ACCESSDENIED,
       E_UNEXPECTED, S_OK},
      {"usage scenario", {"SetUsageScenario", logonuihost::kAnyTile, E_ACCESSDENIED},
       E_ACCESSDENIED, E_UNEXPECTED, S_OK},
      {"field count", {"GetFieldDescriptorCount", logonuihost::kAnyTile, E_ACCESSDENIED},
       E_ACCESSDENIED, S_OK, S_FALSE},
      {"credential count", {"GetCredentialCount", logonuihost::kAnyTile, E_ACCESSDENIED}, S_OK,
       E_ACCESSDENIED, S_FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host_.emplace();
    system_.Fail(row.failure);
    ASSERT_EQ(host_->Load(Wide(CREDENTIAL_PROVIDER_MODULE)), S_OK);
    EXPECT_EQ(host_->Start(CPUS_LOGON), row.start);
    const LogonUIHost::Enumeration enumeration = host_->Enumerate();
    EXPECT_EQ(enumeration.result, row.enumeration);
    EXPECT_EQ(enumeration.tilesTaken, 0u);
    EXPECT_EQ(host_->Finish(), row.unload);
    EXPECT_EQ(system_.LiveObjects(), 0);
  }
}

TEST(HostProgramTest, RunsAScriptAndPrintsWhatItSaw) {
  testsupport::ScopedPlatformRoot root;
  std::filesystem::create_directories(root.Path() + "/c/ProgramData/zandrel/Glimra");
  testsupport::ChildProcess host(LOGONUI_HOST_PROGRAM, {});
  EXPECT_EQ(host.ReadLine(), "ready");
  // The module's provider over three tiles whose enumeration fails, so that
  // no UI thread starts in the program.
  const std::pair<std::string, std::vector<std::string>> script[] = {
      {"tiles Alice bob carol", {"register 0x0"}},
      {"load no-such-module", {"load 0x8007007E"}},
      {"start 1", {"start 0x8000FFFF"}},
      {"load " CREDENTIAL_PROVIDER_MODULE, {"load 0x0"}},
      {"filter 1", {"filter 0x0 0 1"}},
      {"fail GetCredentialCount", {}},
      {"start 1", {"start 0x0", "count 0 default -1 autologon 0 result 0x80004005"}},
      {"calls",
       {"call CreateInstance", "call SetUsageScenario 1 0", "call Advise 24301",
        "call GetFieldDescriptorCount", "call GetFieldDescriptorAt 0",
        "call GetFieldDescriptorAt 1", "call GetFieldDescriptorAt 2",
        "call GetFieldDescriptorCount", "call GetCredentialCount"}},
      {"wait 10", {"no change"}},
      {"finish", {"unload S_FALSE"}},
  };
  for (const auto& [line, expected] : script) {
    host.WriteLine(line);
    EXPECT_EQ(host.ReadLinesUntil("ok"), expected) << line;
    ASSERT_FALSE(host.Ended()) << line;
  }
  host.WriteLine("end");
  EXPECT_EQ(host.Wait(), 0);
}

}  // namespace
