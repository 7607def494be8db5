// What the end-to-end roads through the LogonUI stand-in share: the module
// and its pages by their templates' numbers, and the logon screen it is
// loaded into, a base of the test's fixture: local accounts and the
// settings' data folder the installation makes in the test's platform
// root, a 1024 x 768 screen, the platform clock scaled, COM on the thread,
// the stand-in system password provider registered with the tiles it
// shows, the module's folder on the DLL search path and a host to load it;
// at the end every system object let go.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "platform/Clock.h"
#include "platform/WinCom.h"
#include "platform/WinModule.h"
#include "platform/WinUser.h"
#include "support/AccountDatabaseFile.h"

namespace e2e {

inline constexpr wchar_t kModuleName[] = L"GlimraCredentialProvider";
// The module's tile and its capture page, by their templates' numbers, and
// the tile's face button.
inline constexpr WORD kTilePage = 103;
inline constexpr WORD kCapturePage = 101;
inline constexpr int kFaceButton = 1026;

class LogonScreen {
 protected:
  // `accounts` are lines of the account database; the platform clock runs
  // `clockScale` times as fast as the host's.
  LogonScreen(const std::string& root, const std::string& accounts,
              std::vector<std::wstring> tiles, double clockScale)
      : system_(std::move(tiles)) {
    testsupport::SeedAccounts(root, accounts);
    std::filesystem::create_directories(root + "/c/ProgramData/zandrel/Glimra");
    platform::SetScreenSize(1024, 768);
    platform::UseScaledClock(clockScale);
    EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_EQ(system_.Register(), S_OK);
    const std::string folder = GLIMRA_CREDENTIAL_PROVIDER_FOLDER;
    EXPECT_TRUE(SetDllDirectoryW(std::wstring(folder.begin(), folder.end()).c_str()));
  }
  ~LogonScreen() {
    host_.reset();
    EXPECT_EQ(system_.LiveObjects(), 0) << "the module let go of every system object";
    SetDllDirectoryW(nullptr);
    CoUninitialize();
  }
  LogonScreen(const LogonScreen&) = delete;
  LogonScreen& operator=(const LogonScreen&) = delete;

  // The system provider outlives the host, which holds its objects.
  logonuihost::FakePasswordProvider system_;
  std::optional<logonuihost::LogonUIHost> host_{std::in_place};
};

}  // namespace e2e
