// The records that carry accounts between the logon service, the controller,
// its pages and the logon providers.
#pragma once

#include <string>

#include "unmanaged/text/StringSecured.h"

namespace zandrel {

// One Windows account as the logon tool's account lists show it: a row of the
// local-account query, or an account the service names.
struct LogonAccount {
  // The account's security identifier in string form: the key by which the
  // service and the controller name an account.
  std::wstring sid;
  bool isLocalAccount = false;
  // Full name + " (" + user name + ")" when the full name is set and differs
  // from the user name, otherwise the user name.
  std::wstring displayName;
  std::wstring domain;
  std::wstring userName;

  friend bool operator==(const LogonAccount&, const LogonAccount&) = default;
};

// An account with its password: what a recognised face finally turns into.
// Assigning zeroes the old password's characters before the new one is
// copied, and destruction zeroes them before the memory is released. The
// allocator is a parameter so that tests can watch the password's memory.
template <typename Allocator>
struct BasicLogonCredentials : LogonAccount {
  BasicStringSecured<Allocator> password;
};

using LogonCredentials = BasicLogonCredentials<WipingAllocator<wchar_t>>;

}  // namespace zandrel
