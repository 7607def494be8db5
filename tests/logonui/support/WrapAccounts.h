// The local accounts of the XP wrap tests: one of each kind the wrap
// window's list leaves out, and four it lists.
#pragma once

namespace logonuitest {

inline constexpr char kWrapAccounts[] =
    "group:BUILTIN:Guests:S-1-5-32-546\n"
    "group:BUILTIN:Power Users:S-1-5-32-547\n"
    "user:PC:ann:S-1-5-21-4-4-4-1001:Administrators:Ann Lee\n"
    "user:PC:bob:S-1-5-21-4-4-4-1002:Users:\n"
    "user,disabled:PC:carl:S-1-5-21-4-4-4-1003:Users:\n"
    "user,lockedout:PC:dora:S-1-5-21-4-4-4-1004:Users:\n"
    "user:PC:guest:S-1-5-21-4-4-4-1005:Users,Guests:\n"
    "user:PC:IUSR_PC:S-1-5-21-4-4-4-1006:Users:\n"
    "user:PC:ASPNET:S-1-5-21-4-4-4-1007:Users:\n"
    "user:PC:SQLDebugger:S-1-5-21-4-4-4-1008:Users:\n"
    "user:PC:eve:S-1-5-21-4-4-4-1009::\n"
    // The service prefixes compare with case.
    "user:PC:iusr_kim:S-1-5-21-4-4-4-1010:Users:\n"
    "user:PC:pat:S-1-5-21-4-4-4-1011:Power Users:Pat Roe\n";

}  // namespace logonuitest
