// A Windows account: its domain, user name, SID text and SID_NAME_USE, found
// by name or by SID on the local system, with its local groups.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"

namespace zandrel {

class WinAccount {
 public:
  // Empty texts and the type 8 (SidTypeUnknown).
  WinAccount() = default;
  WinAccount(std::wstring domain, std::wstring userName, std::wstring sid, std::int32_t type)
      : domain_(std::move(domain)),
        userName_(std::move(userName)),
        sid_(std::move(sid)),
        type_(type) {}

  const std::wstring& GetDomain() const { return domain_; }
  const std::wstring& GetUserName() const { return userName_; }
  // The S-1-... text.
  const std::wstring& GetStrSid() const { return sid_; }
  std::int32_t GetType() const { return type_; }

  friend bool operator==(const WinAccount&, const WinAccount&) = default;

  // The account of a name, which it keeps as passed. A name that the system
  // does not map is looked for among the full names of the local users (the
  // first exact match gives the user, type 1); an empty one, or one that no
  // full name matches, throws ObjectNotFoundException
  // "Exception::WinAccountNotFoundByName". Other failures throw
  // WinAPIException ("LookupAccountName", "ConvertSidToStringSid").
  static WinAccount LookupName(const std::wstring& name);
  // A SID without an account throws ObjectNotFoundException
  // "Exception::WinAccountNotFoundBySID" naming its text; other failures
  // WinAPIException ("ConvertSidToStringSid", "LookupAccountSid").
  static WinAccount LookupSid(PSID sid);
  // A text that is no SID throws ObjectNotFoundException
  // "Exception::WinAccountNotFoundBySID" as well.
  static WinAccount LookupSid(const std::wstring& sid);
  // The account of the process token's user.
  static WinAccount GetLoggedOnAccount();
  // The local groups of the account's user name (its direct memberships),
  // each looked up by name; a failed query throws WinAPIException
  // ("NetUserGetLocalGroups") with its status.
  static std::vector<WinAccount> GetMembershipGroups(const WinAccount& account);
  // Whether one of those groups has exactly the SID text.
  static bool IsMemberOf(const WinAccount& account, const std::wstring& groupSid);

 private:
  std::wstring domain_;
  std::wstring userName_;
  std::wstring sid_;
  std::int32_t type_ = 8;
};

}  // namespace zandrel
