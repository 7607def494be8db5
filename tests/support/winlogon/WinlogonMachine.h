// A machine for the Winlogon test host: its own platform root with one
// local account and its password, and a fake msgina copied beside
// winlogon.exe, where a GINA that loads "msgina.dll" finds it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "msgina/FakeMsginaSwitches.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedPlatformRoot.h"

namespace testsupport {

class WinlogonMachine {
 public:
  static constexpr wchar_t kDomain[] = L"XPBOX";
  static constexpr wchar_t kUser[] = L"alice";
  static constexpr wchar_t kPassword[] = L"Tulip-7";
  static constexpr char kSid[] = "S-1-5-21-1-2-3-1001";

  // `msgina` is the fake msgina's file to place; empty places none.
  explicit WinlogonMachine(const std::filesystem::path& msgina) {
    SeedAccounts(root_.Path(),
                 "user:XPBOX:alice:S-1-5-21-1-2-3-1001:Users:Alice\n"
                 "user:XPBOX:bob:S-1-5-21-1-2-3-1002:Users:Bob\n");
    std::ofstream(root_.Path() + '/' + msgina::kPasswordsFile) << "alice:Tulip-7\nbob:Iris-3\n";
    const std::filesystem::path system32 = SystemFolder();
    std::filesystem::create_directories(system32);
    if (!msgina.empty()) std::filesystem::copy_file(msgina, system32 / "msgina.dll");
  }

  std::filesystem::path SystemFolder() const {
    return std::filesystem::path(root_.Path()) / "c" / "Windows" / "System32";
  }
  std::string Root() const { return root_.Path(); }

 private:
  ScopedPlatformRoot root_;
};

}  // namespace testsupport
