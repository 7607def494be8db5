// The account database (platform/AccountDatabase.h tells its file and its
// rules): the built-in accounts, then the file's or the host user.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "security/Sid.h"
#include "platform/WinAccounts.h"

namespace platform::kernel {

struct Account {
  SID_NAME_USE use;
  std::wstring domain;
  std::wstring name;
  Sid sid;
  // Users only: the full name, and the local groups as indexes of the
  // database's accounts.
  std::wstring fullName;
  std::vector<std::size_t> groups;
  bool disabled = false;
  bool lockedOut = false;
};

class AccountDatabase {
 public:
  // The database as it stands now; nullopt with the thread's last error set
  // when its file cannot be read or breaks the rules.
  static std::optional<AccountDatabase> Load();
  // The built-in accounts and those of a file's text. nullopt when the text
  // breaks the rules, with the number of the line at fault and what is wrong
  // with it.
  struct Fault {
    std::size_t line;
    const char* reason;
  };
  static std::optional<AccountDatabase> Parse(std::wstring_view text, Fault& fault);

  // "<name>" or "<domain>\<name>", either case; NULL when unknown.
  const Account* FindByName(std::wstring_view name) const;
  const Account* FindBySid(const Sid& sid) const;

  const std::vector<Account>& Accounts() const { return accounts_; }

 private:
  static AccountDatabase BuiltIn();
  static AccountDatabase WithHostUser();

  std::vector<Account> accounts_;
};

}  // namespace platform::kernel
