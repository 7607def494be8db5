// The LogonUI stand-in as a program of its own, driven by lines on its
// standard input:
//   tiles <user>...            registers the fake password provider with these tiles
//   fail <call> [<tile>] [throw]   the fake provider's next such call fails (or throws)
//   load <module>              loads the module and takes its two class objects
//   filter <scenario>          runs the filter; prints the two allow flags
//   start <scenario>           the provider for the scenario, and its first enumeration
//   wait <milliseconds>        waits for CredentialsChanged and enumerates again
//   calls                      prints the fake provider's calls since the last "calls"
//   finish                     releases everything; prints DllCanUnloadNow's answer
//   end
// Scenarios are numbers (1 logon, 2 unlock). Texts are ASCII words.
// It prints "ready" first, what each command saw, and "ok" after each.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/LogonUIHost.h"
#include "platform/WinCom.h"

namespace {

using logonuihost::LogonUIHost;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

std::string Hex(HRESULT result) {
  std::ostringstream text;
  text << std::hex << std::uppercase << static_cast<unsigned long>(static_cast<DWORD>(result));
  return "0x" + text.str();
}

void Print(const LogonUIHost& host, const LogonUIHost::Enumeration& enumeration) {
  std::cout << "count " << enumeration.count << " default "
            << static_cast<long>(static_cast<int>(enumeration.defaultTile)) << " autologon "
            << enumeration.autoLogon << " result " << Hex(enumeration.result) << '\n';
  if (enumeration.serialised) std::cout << "serialised user " << Narrow(host.SerialisedUser()) << '\n';
}

}  // namespace

int main() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::unique_ptr<logonuihost::FakePasswordProvider> system;
  auto host = std::make_unique<LogonUIHost>();
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "end") break;
    if (command == "tiles") {
      std::vector<std::wstring> users;
      for (std::string user; words >> user;) users.push_back(Wide(user));
      system = std::make_unique<logonuihost::FakePasswordProvider>(std::move(users));
      std::cout << "register " << Hex(system->Register()) << '\n';
    } else if (command == "fail" && system != nullptr) {
      logonuihost::FakeFailure failure;
      words >> failure.call;
      for (std::string word; words >> word;) {
        if (word == "throw") {
          failure.throws = true;
        } else {
          std::istringstream(word) >> failure.tile;
        }
      }
      system->Fail(failure);
    } else if (command == "load") {
      std::string module;
      words >> module;
      std::cout << "load " << Hex(host->Load(Wide(module))) << '\n';
    } else if (command == "filter") {
      int scenario = 0;
      words >> scenario;
      std::vector<BOOL> allow;
      const HRESULT result =
          host->RunFilter(static_cast<CREDENTIAL_PROVIDER_USAGE_SCENARIO>(scenario), allow);
      std::cout << "filter " << Hex(result);
      for (const BOOL flag : allow) std::cout << ' ' << flag;
      std::cout << '\n';
    } else if (command == "start") {
      int scenario = 0;
      words >> scenario;
      const HRESULT result = host->Start(static_cast<CREDENTIAL_PROVIDER_USAGE_SCENARIO>(scenario));
      std::cout << "start " << Hex(result) << '\n';
      if (SUCCEEDED(result)) Print(*host, host->Enumerate());
    } else if (command == "wait") {
      DWORD milliseconds = 0;
      words >> milliseconds;
      LogonUIHost::Enumeration enumeration;
      if (host->WaitForCredentialsChanged(milliseconds, enumeration)) {
        Print(*host, enumeration);
      } else {
        std::cout << "no change\n";
      }
    } else if (command == "calls" && system != nullptr) {
      for (const std::string& call : system->Calls()) std::cout << "call " << call << '\n';
      system->ClearCalls();
    } else if (command == "finish") {
      std::cout << "unload " << (host->Finish() == S_OK ? "S_OK" : "S_FALSE") << '\n';
    }
    std::cout << "ok" << std::endl;
  }
  host.reset();
  system.reset();
  CoUninitialize();
  return 0;
}
