/*
 * Checks a name and password against the machine's accounts and the password file, then opens a
 * token for the account. The steps run from account to domain to password, and the first that
 * fails ends the check. The result's names are filled in only after the token is open.
 */
#include "msgina/Passwords.h"

#include <fstream>
#include <string>

#include "msgina/FakeMsginaSwitches.h"
#include "platform/PlatformRoot.h"
#include "platform/WinAccounts.h"
#include "platform/WinSecurity.h"
#include "platform/WinText.h"
#include "hosts/Utf8Text.h"

namespace msgina {

namespace {

bool SameName(std::wstring_view first, std::wstring_view second) {
  return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                              static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

bool PasswordMatches(std::wstring_view user, std::wstring_view password) {
  std::ifstream file(platform::PlatformRoot() + "/" + kPasswordsFile);
  std::string line;
  while (std::getline(file, line)) {
    // A file with CRLF line ends would otherwise leave the '\r' in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::wstring entry = hosts::WidenUtf8(line);
    // Only the first colon separates, so "bob:a:b" gives bob the password "a:b".
    const std::size_t colon = entry.find(L':');
    if (colon == std::wstring::npos) continue;
    if (SameName(std::wstring_view(entry).substr(0, colon), user)) {
      // The first line for the user decides, and the password is compared with case, unlike the
      // name.
      return std::wstring_view(entry).substr(colon + 1) == password;
    }
  }
  return false;
}

}  // namespace

CheckedAccount CheckPassword(std::wstring_view user, std::wstring_view domain,
                             std::wstring_view password) {
  CheckedAccount account;
  // The lookup needs a terminated string, which a view does not promise.
  const std::wstring name(user);
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD sidSize = sizeof sid;
  wchar_t accountDomain[256];
  DWORD domainSize = 256;
  SID_NAME_USE use{};
  if (LookupAccountNameW(nullptr, name.c_str(), sid, &sidSize, accountDomain, &domainSize, &use) ==
          FALSE ||
      use != SidTypeUser) {
    return account;
  }
  if (!domain.empty() && !SameName(domain, accountDomain)) return account;
  if (!PasswordMatches(user, password)) return account;
  if (platform::OpenInteractiveToken(sid, TOKEN_QUERY, &account.token) == FALSE) return account;
  account.name = name;
  account.domain = accountDomain;
  return account;
}

}  // namespace msgina
