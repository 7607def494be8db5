// The local accounts a person can log on to interactively, as the XP wrap
// window lists them: enabled, not locked out, a user, administrator or
// power user but no guest, and no account the system's services made.
#pragma once

#include <vector>

#include "controller/LogonRecords.h"

namespace zandrel {

// In the order the system lists its local accounts. An account that cannot
// be found by its SID is logged ("Account not found = " and the SID) and
// left out; any other failure goes to the caller.
std::vector<LogonAccount> GetInteractiveAccounts();

}  // namespace zandrel
