// Seeds the account database of a platform root (platform/AccountDatabase.h).
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "platform/AccountDatabase.h"

namespace testsupport {

// The database's file holds exactly `lines`.
inline void SeedAccounts(const std::string& root, std::string_view lines) {
  std::ofstream(root + '/' + platform::kAccountsFile, std::ios::binary) << lines;
}

}  // namespace testsupport
