// The module loaded by name into the LogonUI stand-in, as the logon screen
// loads it, with the service double as a process of its own.
#include <gtest/gtest.h>

#include <optional>

#include "controller/ServiceProcessTest.h"
#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "platform/WinCom.h"
#include "support/ChildProcess.h"

namespace {

using logonuihost::LogonUIHost;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class HostModuleTest : public ServiceProcessTest {
 protected:
  HostModuleTest() {
    FastClock();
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

TEST(HostProgramTest, RunsAScriptAndPrintsWhatItSaw) {
  testsupport::ChildProcess host(LOGONUI_HOST_PROGRAM, {});
  EXPECT_EQ(host.ReadLine(), "ready");
  const std::pair<std::string, std::vector<std::string>> script[] = {
      {"tiles Alice bob carol", {"register 0x0"}},
      {"fail CreateInstance", {}},
      {"load no-such-module", {"load 0x8007007E"}},
      {"start 1", {"start 0x8000FFFF"}},
      {"calls", {}},
      {"finish", {"unload S_OK"}},
  };
  for (const auto& [line, expected] : script) {
    host.WriteLine(line);
    std::vector<std::string> printed;
    for (std::string answer = host.ReadLine(); answer != "ok"; answer = host.ReadLine()) {
      printed.push_back(answer);
    }
    EXPECT_EQ(printed, expected) << line;
  }
  host.WriteLine("end");
  EXPECT_EQ(host.Wait(), 0);
}

}  // namespace
