// The process token: its user, its groups and the privilege to create
// global objects (platform/ProcessToken.h tells how it is configured).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "security/Sid.h"
#include "platform/WinTypes.h"

namespace platform::kernel {

class Token {
 public:
  struct Group {
    Sid sid;
    DWORD attributes;
  };

  Token(Sid user, std::vector<Group> groups, bool mayCreateGlobalObjects)
      : user_(user), groups_(std::move(groups)), mayCreateGlobalObjects_(mayCreateGlobalObjects) {}

  // The token of the calling process as configured now; NULL with
  // ERROR_NO_TOKEN when the configuration cannot be read.
  static std::shared_ptr<const Token> Current();
  // The configuration text; nullopt when it breaks the rules.
  static std::optional<Token> Parse(std::string_view settings);
  // The token of a process whose configuration is unset.
  static Token Default();
  // The token of an interactive logon of `user`, without a logon SID.
  static Token Interactive(Sid user);
  // The user of that token: the local system for root, else the local
  // account of the emulated machine whose relative id is the host's uid.
  static Sid HostUser();

  const Sid& User() const { return user_; }
  const std::vector<Group>& Groups() const { return groups_; }
  bool MayCreateGlobalObjects() const { return mayCreateGlobalObjects_; }

  // True for the user and for the enabled groups that are not deny-only:
  // the SIDs that access-list entries allowing rights apply to.
  bool Holds(const Sid& sid) const;

 private:
  Sid user_;
  std::vector<Group> groups_;
  bool mayCreateGlobalObjects_;
};

}  // namespace platform::kernel
