// Whom a logon token stands for.
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace winlogonscreen {

// The text form of the token's user SID ("S-1-5-21-..."); empty when the
// token has none to tell.
std::string UserSidOf(HANDLE token);

}  // namespace winlogonscreen
