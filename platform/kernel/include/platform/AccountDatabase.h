// The local accounts of the emulated machine, which the account look-ups
// (platform/WinAccounts.h), the local-group query (platform/WinNetApi.h) and
// the WMI provider of the COM layer read.
//
// They are kept in the UTF-8 text file "accounts.txt" in the platform root
// (platform/PlatformRoot.h), read anew by every call so that a test can seed
// it and a change shows at once. One account per line; empty lines and lines
// beginning with "#" are skipped; a line may end in CR LF:
//   group:<domain>:<name>:<SID>
//   user[,disabled][,lockedout]:<domain>:<name>:<SID>:<local groups>:<full name>
// A user is enabled and not locked out unless its kind names the flag; each
// flag at most once, in either order.
// A group line is a local group. The local groups of a user are the names of
// group lines (anywhere in the file) or of the built-in groups, separated by
// ","; the full name is the rest of the line and may be empty or hold ":".
// Domains and names are not empty and hold none of " / \ [ ] : ; | = , + * ?
// < > and no control character; SIDs are texts as platform/WinSecurity.h
// reads them. No two accounts of the database share a name (compared
// without regard to case) or a SID. The file holds at most 64 KiB.
//
// Besides the file's accounts the database always holds the built-in ones:
//   Everyone             S-1-1-0       (no domain)     well-known group
//   NT AUTHORITY\INTERACTIVE           S-1-5-4         well-known group
//   NT AUTHORITY\Authenticated Users   S-1-5-11        well-known group
//   NT AUTHORITY\SYSTEM                S-1-5-18        well-known group
//   NT AUTHORITY\LOCAL SERVICE         S-1-5-19        well-known group
//   BUILTIN\Administrators             S-1-5-32-544    local group
//   BUILTIN\Users                      S-1-5-32-545    local group
// Without the file, it holds the host user of the process besides them, as
// the default token (platform/ProcessToken.h) names it: the user's login name
// and full name (the first field of the comment) from the host's user
// database, the host name up to its first "." in upper case as the domain,
// in the local group Users. Root is the built-in SYSTEM.
//
// A file that cannot be read or breaks these rules makes every call that
// reads the database fail with ERROR_INTERNAL_DB_CORRUPTION (or the error of
// the read), and writes the line at fault to the debugger output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/KernelApi.h"

namespace platform {

inline constexpr char kAccountsFile[] = "accounts.txt";

// A local user as the WMI class of user accounts shows it.
struct LocalUserAccount {
  std::wstring domain;
  std::wstring name;
  std::wstring sid;  // text form
  std::wstring fullName;
  bool disabled = false;
  bool lockedOut = false;
};

// The local users in the order of the database; nullopt with the thread's
// last error set when the database cannot be read.
WINKERNELAPI std::optional<std::vector<LocalUserAccount>> ReadLocalUserAccounts();

}  // namespace platform
