// The token of the process: who it runs as, in which groups, and whether it
// may create objects in the global namespace.
//
// GLIMRA_PLATFORM_TOKEN describes it, read anew on every call so that a test
// can change identity and a child process inherits it: entries separated by
// ";", each one of
//   user=<SID>                  the token's user (required);
//   group=<SID>[:<attributes>]  a group, attributes as a number (hexadecimal
//                               with "0x", else decimal; default 0x7:
//                               mandatory, enabled by default, enabled);
//                               a logon SID carries SE_GROUP_LOGON_ID;
//   privilege=SeCreateGlobalPrivilege
// with SIDs as platform/WinSecurity.h reads them. A text that breaks these
// rules makes every call that needs the token fail with ERROR_NO_TOKEN.
//
// Unset or empty, the token follows the host user: uid 0 is the local system
// (S-1-5-18) in the administrators, everyone and authenticated users groups,
// with the privilege and without a logon SID; any other uid is the local
// account S-1-5-21-2031655447-1354302713-2807314121-<uid> in everyone, users,
// interactive and authenticated users, with the logon SID S-1-5-5-0-<session
// id of the host process> and without the privilege.
#pragma once

namespace platform {

inline constexpr char kTokenVariable[] = "GLIMRA_PLATFORM_TOKEN";

}  // namespace platform
