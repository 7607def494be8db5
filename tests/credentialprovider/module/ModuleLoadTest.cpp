// Loading the module into its hosts: only winlogon.exe on Windows below 6
// puts it in GINA mode, whose settings are made at load; every other host,
// and a version that cannot be read, leaves it out of GINA mode and usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "credentialprovider/FlatExports.h"
#include "credentialprovider/module/LoadedModule.h"
#include "platform/FaultSeams.h"
#include "platform/WinVersion.h"
#include "support/DiagnosticCapture.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// The log files below the test's platform root: the settings' first step
// makes the log of the application they are made for.
std::vector<std::string> LogFiles(const std::string& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".log") names.push_back(entry.path().filename().string());
  }
  return names;
}

struct LoadCase {
  const char* name;
  const wchar_t* program;  // empty: the test program under its own name
  DWORD major;
  DWORD minor;
  bool versionFails;
  std::vector<std::string> logsAtLoad;
};

class ModuleLoadTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  ~ModuleLoadTest() override {
    platform::SetProgramPath(L"");
    platform::ResetWindowsVersion();
    platform::DisarmFaultSeam(platform::FaultSeam::kGetVersionEx);
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_P(ModuleLoadTest, OnlyWinlogonBelowVersionSixMakesTheGinaSettingsAtLoad) {
  const LoadCase& c = GetParam();
  platform::SetProgramPath(c.program);
  platform::WindowsVersion version;
  version.major = c.major;
  version.minor = c.minor;
  platform::SetWindowsVersion(version);
  if (c.versionFails) {
    platform::ArmFaultSeam(platform::FaultSeam::kGetVersionEx,
                           platform::FaultArming{.error = ERROR_INVALID_PARAMETER});
  }
  testsupport::DiagnosticCapture diagnostics;
  {
    const cptest::LoadedModule module;
    EXPECT_EQ(LogFiles(root_.Path()), c.logsAtLoad);
    // The flat entry points work in every case.
    auto* wait = module.Entry<decltype(WaitOnStopUIThread)>("WaitOnStopUIThread");
    ASSERT_NE(wait, nullptr);
    wait(0);
  }
  bool failureReported = false;
  for (const std::string& line : diagnostics.debugOutput) {
    failureReported |= line.find("CWinApp::InitInstance failed") != std::string::npos;
  }
  EXPECT_EQ(failureReported, c.versionFails);
}

const std::vector<std::string> kGinaLog{"GlimraCredentialProvider.log"};

INSTANTIATE_TEST_SUITE_P(
    Hosts, ModuleLoadTest,
    ::testing::Values(
        LoadCase{"WinlogonOnXP", L"C:\\Windows\\System32\\winlogon.exe", 5, 1, false, kGinaLog},
        LoadCase{"UpperCaseWinlogonOnXP", L"C:\\WINDOWS\\SYSTEM32\\WINLOGON.EXE", 5, 1, false,
                 kGinaLog},
        LoadCase{"WinlogonOnVista", L"C:\\Windows\\System32\\winlogon.exe", 6, 0, false, {}},
        LoadCase{"LogonUIOnXP", L"C:\\Windows\\System32\\LogonUI.exe", 5, 1, false, {}},
        LoadCase{"TestProgramOnXP", L"", 5, 1, false, {}},
        LoadCase{"VersionUnreadable", L"C:\\Windows\\System32\\winlogon.exe", 5, 1, true, {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

}  // namespace
