// The password check of the fake msgina: the account must be one of the
// machine's, and its password the one in the platform root's passwords.txt.
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace msgina {

struct CheckedAccount {
  std::wstring name;
  std::wstring domain;
  // An interactive token of the account; null when the check failed.
  HANDLE token = nullptr;
};

// `domain` may be empty; otherwise it must be the account's domain.
CheckedAccount CheckPassword(std::wstring_view user, std::wstring_view domain,
                             std::wstring_view password);

}  // namespace msgina
